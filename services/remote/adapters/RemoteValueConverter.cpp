/*
 * Converts a boxed value by asking which alternative it holds. Convert selects a reader by target
 * type; the reader tests the alternatives in turn and fetches the last one with std::get. A value
 * without a reading ends in Refuse, whose exception passes through Convert to the caller, so a
 * result is either complete or absent.
 */
#include "services/remote/adapters/RemoteValueConverter.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <stdexcept>
#include <string>

#include "platform/app_services/InvariantNumber.h"

namespace Tarnwick::RemoteData::Adapters {

namespace {

using app_services::InvariantNumber;

// Being noreturn, it lets the readers dereference a parsed optional right after the check, and
// lets ToBool end without a return.
[[noreturn]] void Refuse(const char* type) {
    throw std::invalid_argument(std::string("the value has no ") + type + " reading");
}

std::string ToText(const RemoteValue& v) {
    if (const std::string* s = std::get_if<std::string>(&v)) return *s;
    if (const int64_t* l = std::get_if<int64_t>(&v)) return std::to_string(*l);
    if (const bool* b = std::get_if<bool>(&v)) return *b ? "true" : "false";
    char buffer[32];
    // 32 characters are enough, as the shortest form of a double takes at most 24; 0.1 becomes
    // "0.1".
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, std::get<double>(v));  // shortest form
    if (ec != std::errc()) Refuse("text");
    return std::string(buffer, end);
}

int64_t ToLong(const RemoteValue& v) {
    if (const int64_t* l = std::get_if<int64_t>(&v)) return *l;
    if (const bool* b = std::get_if<bool>(&v)) return *b ? 1 : 0;
    if (const double* d = std::get_if<double>(&v)) {
        // Examples: 2.5 gives 2, 3.5 gives 4.
        const double r = std::nearbyint(*d);  // the default rounding mode: halves to even
        // The lower bound -2^63 is allowed, but 2^63 is one past the largest int64_t and is
        // refused. The test must come before the cast, which is undefined for values out of range,
        // and NaN needs the isfinite part because it passes both comparisons.
        if (!std::isfinite(r) || r < -9223372036854775808.0 || r >= 9223372036854775808.0) Refuse("integer");
        return static_cast<int64_t>(r);
    }
    std::optional<int64_t> parsed = InvariantNumber::ParseInt64(std::get<std::string>(v));
    if (!parsed) Refuse("integer");
    return *parsed;
}

double ToDouble(const RemoteValue& v) {
    if (const double* d = std::get_if<double>(&v)) return *d;
    if (const int64_t* l = std::get_if<int64_t>(&v)) return static_cast<double>(*l);
    if (const bool* b = std::get_if<bool>(&v)) return *b ? 1.0 : 0.0;
    std::optional<double> parsed = InvariantNumber::ParseDouble(std::get<std::string>(v));
    if (!parsed || !std::isfinite(*parsed)) Refuse("number");
    return *parsed;
}

bool ToBool(const RemoteValue& v) {
    if (const bool* b = std::get_if<bool>(&v)) return *b;
    if (const int64_t* l = std::get_if<int64_t>(&v)) return *l != 0;
    if (const double* d = std::get_if<double>(&v)) return *d != 0;
    std::string text(InvariantNumber::Trim(std::get<std::string>(v)));
    // tolower is undefined for negative arguments, which a plain char may yield for non-ASCII
    // bytes; hence the unsigned char.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (text == "true") return true;
    if (text == "false") return false;
    Refuse("bool");
}

}  // namespace

RemoteValue RemoteValueConverter::Convert(const RemoteValue& value, RemoteConfigParameterType type) {
    switch (type) {
        case RemoteConfigParameterType::String:
            return ToText(value);
        case RemoteConfigParameterType::Long:
            return ToLong(value);
        case RemoteConfigParameterType::Double:
            return ToDouble(value);
        case RemoteConfigParameterType::Boolean:
            return ToBool(value);
    }
    // Reached only with a type outside the enum; the value then passes through unchanged.
    return value;
}

}  // namespace Tarnwick::RemoteData::Adapters

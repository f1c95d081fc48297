/*
 * Reads the stored text of one remote-config value as an integer, a floating number or a boolean.
 * Parsing runs again at each call; nothing is cached. A StaticValue source returns the zero
 * reading before the text is looked at, while any other text that does not fit raises FormatError
 * quoting it as stored.
 */
#include "platform/app_services/ConfigValue.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

#include "platform/app_services/InvariantNumber.h"
#include "platform/app_services/ServiceError.h"

namespace app_services {

namespace {
constexpr std::array<std::string_view, 6> kTrueWords{"1", "true", "t", "yes", "y", "on"};
constexpr std::array<std::string_view, 7> kFalseWords{"0", "false", "f", "no", "n", "off", ""};

std::string Lower(std::string text) {
    // std::tolower is undefined for negative char values, which UTF-8 bytes can be, hence the
    // cast.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}
}  // namespace

int64_t ConfigValue::LongValue() const {
    if (source_ == ValueSource::StaticValue) return 0;
    if (auto v = InvariantNumber::ParseInt64(text_)) return *v;
    throw FormatError("The value '" + text_ + "' is not a 64-bit integer.");
}

double ConfigValue::DoubleValue() const {
    if (source_ == ValueSource::StaticValue) return 0.0;
    std::string text = text_;
    // No comma reaches the parser as a thousands separator: "1,234" reads as 1.234, and "1,234.5"
    // becomes "1.234.5" and raises.
    std::replace(text.begin(), text.end(), ',', '.');
    if (auto v = InvariantNumber::ParseDouble(text)) return *v;
    throw FormatError("The value '" + text_ + "' is not a number.");
}

bool ConfigValue::BooleanValue() const {
    if (source_ == ValueSource::StaticValue) return false;
    std::string lower = Lower(text_);
    if (std::find(kTrueWords.begin(), kTrueWords.end(), lower) != kTrueWords.end()) return true;
    if (std::find(kFalseWords.begin(), kFalseWords.end(), lower) != kFalseWords.end()) return false;
    throw FormatError("The value '" + text_ + "' is not a boolean.");
}

}  // namespace app_services

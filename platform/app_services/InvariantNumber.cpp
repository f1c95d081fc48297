/*
 * Parses integers and floating numbers by fixed culture rules, independent of the process locale.
 * The integer reader accumulates digits itself; the floating reader scans the text once from left
 * to right, collects a plain digit string and an exponent, and leaves the conversion to
 * std::from_chars. Text that does not scan as a number gets a second chance as a symbol such as
 * "Infinity". Failure is reported as an empty optional, not as an exception.
 */
#include "platform/app_services/InvariantNumber.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace app_services {

namespace {

constexpr std::string_view kCurrency = "\xC2\xA4";  // U+00A4, the invariant currency sign

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Gets the original text, not the scanner's remainder, so it trims and reads the sign anew. The
// sign has no effect on NaN.
std::optional<double> ParseSymbol(std::string_view text) {
    std::string_view t = InvariantNumber::Trim(text);
    double sign = 1;
    if (!t.empty() && (t[0] == '+' || t[0] == '-')) {
        if (t[0] == '-') sign = -1;
        t.remove_prefix(1);
    }
    if (EqualsNoCase(t, "Infinity")) return sign * std::numeric_limits<double>::infinity();
    if (EqualsNoCase(t, "NaN")) return std::numeric_limits<double>::quiet_NaN();
    return std::nullopt;
}

}  // namespace

std::string_view InvariantNumber::Trim(std::string_view text) {
    while (!text.empty() && IsWhite(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsWhite(text.back())) text.remove_suffix(1);
    return text;
}

std::optional<int64_t> InvariantNumber::ParseInt64(std::string_view text) {
    std::string_view t = Trim(text);
    bool negative = false;
    if (!t.empty() && (t[0] == '+' || t[0] == '-')) {
        negative = t[0] == '-';
        t.remove_prefix(1);
    }
    if (t.empty()) return std::nullopt;
    // Accumulate as a negative number so that the minimum value fits.
    int64_t value = 0;
    for (char c : t) {
        if (!IsDigit(c)) return std::nullopt;
        int digit = c - '0';
        // Tests the bound before multiplying, as signed overflow is undefined. Division truncates
        // toward zero, which gives the exact limit: with -922337203685477580 so far, digit 8
        // passes and yields the minimum, while digit 9 makes the limit -922337203685477579 and is
        // refused.
        if (value < (std::numeric_limits<int64_t>::min() + digit) / 10) return std::nullopt;
        value = value * 10 - digit;
    }
    if (!negative) {
        // The minimum has no positive counterpart: "9223372036854775808" without a minus is out of
        // range, and negating it would overflow.
        if (value == std::numeric_limits<int64_t>::min()) return std::nullopt;
        value = -value;
    }
    return value;
}

std::optional<double> InvariantNumber::ParseDouble(std::string_view text) {
    size_t p = 0;
    const size_t n = text.size();
    bool sign = false, negative = false, parens = false, currency = false;
    auto atCurrency = [&] { return text.substr(p, kCurrency.size()) == kCurrency; };

    // Leading part: white space (before any sign), sign or '(', currency symbol.
    while (p < n) {
        char c = text[p];
        // Once a sign or '(' was read, white space ends the leading part, so " -5" parses but "-
        // 5" has no value.
        if (IsWhite(c) && !sign) {
            ++p;
        } else if ((c == '+' || c == '-') && !sign) {
            sign = true;
            negative = c == '-';
            ++p;
        } else if (c == '(' && !sign) {
            // Setting sign as well rules out a second sign, before or after the digits; parens
            // stays set until the matching ')' is found.
            sign = parens = negative = true;
            ++p;
        } else if (!currency && atCurrency()) {
            currency = true;
            p += kCurrency.size();
        } else {
            break;
        }
    }

    std::string digits;
    bool anyDigit = false, decimal = false;
    int64_t integerDigits = 0;
    while (p < n) {
        char c = text[p];
        if (IsDigit(c)) {
            anyDigit = true;
            digits += c;
            // Counts digits before the point, leading zeros included; used only to tell overflow
            // from underflow below.
            if (!decimal) ++integerDigits;
        } else if (c == '.' && !decimal) {
            decimal = true;
            digits += '.';
        } else if (c == ',' && anyDigit && !decimal) {
            // thousands separator: no group sizes are checked
        } else {
            break;
        }
        ++p;
    }
    if (!anyDigit) return ParseSymbol(text);

    int64_t exponent = 0;
    if (p < n && (text[p] == 'e' || text[p] == 'E')) {
        size_t q = p + 1;
        bool expNegative = false;
        if (q < n && (text[q] == '+' || text[q] == '-')) expNegative = text[q++] == '-';
        // An 'e' without digits after it is not consumed, so p stays on it and "5e" fails the
        // end-of-text check.
        if (q < n && IsDigit(text[q])) {
            while (q < n && IsDigit(text[q])) {
                // Stops growing after six digits, so a very long exponent cannot overflow; such a
                // size is already far outside the range of double.
                if (exponent < 100000) exponent = exponent * 10 + (text[q] - '0');
                ++q;
            }
            if (expNegative) exponent = -exponent;
            p = q;
        }
    }

    // Trailing part: white space, sign (when none led), ')', currency symbol.
    while (p < n) {
        char c = text[p];
        if (IsWhite(c)) {
            ++p;
        } else if ((c == '+' || c == '-') && !sign) {
            sign = true;
            negative = c == '-';
            ++p;
        } else if (c == ')' && parens) {
            parens = false;
            ++p;
        } else if (!currency && atCurrency()) {
            currency = true;
            p += kCurrency.size();
        } else {
            break;
        }
    }
    // Leftover characters or an unclosed '(' mean this is not a number: "(5" fails here, while
    // "(5)" goes on and gives -5.
    if (p != n || parens) return ParseSymbol(text);

    std::string number = digits + "e" + std::to_string(exponent);
    double value = 0;
    auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (ec == std::errc::result_out_of_range) {
        bool allZero = digits.find_first_of("123456789") == std::string::npos;
        // from_chars reports overflow and underflow alike, so the magnitude decides: "1e400" gives
        // 1 + 400 > 0 and becomes infinity, "1e-400" gives 1 - 400 < 0 and becomes 0.
        value = (!allZero && integerDigits + exponent > 0) ? std::numeric_limits<double>::infinity() : 0.0;
    } else if (ec != std::errc() || end != number.data() + number.size()) {
        return std::nullopt;
    }
    return negative ? -value : value;
}

}  // namespace app_services

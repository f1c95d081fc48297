#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

namespace app_services {

// Number readings in the invariant culture ('.' decimal point, ',' thousands separator, "¤"
// currency symbol), with the syntax rules of the hosted SDK's platform.
class InvariantNumber {
public:
    // Integer syntax: optional white space, an optional leading sign, digits, optional white
    // space. Out of the 64-bit range: no value.
    static std::optional<int64_t> ParseInt64(std::string_view text);
    // The full number syntax: leading and trailing white space, a leading or trailing sign,
    // parentheses for negatives, decimal point, thousands separators, exponent, currency
    // symbol; also "Infinity", "-Infinity" and "NaN" in any letter case.
    static std::optional<double> ParseDouble(std::string_view text);
    // White space as the number readings skip it: space and \t \n \v \f \r.
    static bool IsWhite(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
    static std::string_view Trim(std::string_view text);
};

}  // namespace app_services

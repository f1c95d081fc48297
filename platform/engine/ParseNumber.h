#pragma once
#include <charconv>
#include <cmath>
#include <optional>
#include <string_view>
#include <system_error>
#include <type_traits>

namespace engine {

// The one rule for numbers from outside (command line, remote values, configuration files,
// stored values): a value is taken only when it is finite and within the range its meaning
// allows; callers refuse the rest in their documented way (exit 2 on the command line, the
// default and a log line for remote values and files).

// `value` when it is finite and within [min, max].
template <class T>
std::optional<T> InRange(T value, T min, T max) {
    if constexpr (std::is_floating_point_v<T>) {
        if (!std::isfinite(value)) return std::nullopt;
    }
    if (value < min || value > max) return std::nullopt;
    return value;
}

// The whole of `text` as a T: base-10 digits for integers, the general format for floating
// point, an optional leading '-'. Nothing when `text` is empty, has anything else around the
// number (blanks included), the value does not fit, or (floating point) it is not finite:
// "nan", "inf" and "infinity" are refused.
template <class T>
std::optional<T> ParseNumber(std::string_view text) {
    T value{};
    const char* end = text.data() + text.size();
    auto [stop, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || stop != end) return std::nullopt;
    if constexpr (std::is_floating_point_v<T>) {
        if (!std::isfinite(value)) return std::nullopt;
    }
    return value;
}

// ParseNumber, then InRange.
template <class T>
std::optional<T> ParseNumber(std::string_view text, T min, T max) {
    std::optional<T> value = ParseNumber<T>(text);
    return value ? InRange(*value, min, max) : std::nullopt;
}

}  // namespace engine

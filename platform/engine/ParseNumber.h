#pragma once
#include <charconv>
#include <optional>
#include <string_view>
#include <system_error>

namespace engine {

// The whole of `text` as a T: base-10 digits for integers, the general format for floating
// point, an optional leading '-'. Nothing when `text` is empty, has anything else around the
// number (blanks included) or the value does not fit.
template <class T>
std::optional<T> ParseNumber(std::string_view text) {
    T value{};
    const char* end = text.data() + text.size();
    auto [stop, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || stop != end) return std::nullopt;
    return value;
}

}  // namespace engine

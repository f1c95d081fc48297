/*
 * Turns list-valued remote strings into integers: SpecialLocations trims the text, cuts it with
 * Split and converts each part with ParseWhole. No state is kept between calls.
 */
#include "services/ads/AdsRemoteLists.h"

#include <optional>
#include <sstream>
#include <string_view>

#include "platform/engine/ParseNumber.h"

namespace Tarnwick::Ads {

bool AdsRemoteLists::ParseWhole(const std::string& text, int& out) {
    const char* b = text.data();
    const char* e = b + text.size();
    while (b < e && (*b == ' ' || *b == '\t')) ++b;
    while (e > b && (e[-1] == ' ' || e[-1] == '\t')) --e;
    std::optional<int> value = engine::ParseNumber<int>(std::string_view(b, static_cast<size_t>(e - b)));
    // out is written only on success, so a caller's default survives bad text.
    if (value) out = *value;
    return value.has_value();
}

std::vector<std::string> AdsRemoteLists::Split(const std::string& text, char sep) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, sep)) parts.push_back(part);
    // getline yields no part after a final separator; without this, "1," would give one part
    // instead of two.
    if (!text.empty() && text.back() == sep) parts.emplace_back();
    return parts;
}

std::vector<int32_t> AdsRemoteLists::SpecialLocations(std::string locs) {
    std::vector<int32_t> out;
    size_t b = locs.find_first_not_of(" \t\r\n"), e = locs.find_last_not_of(" \t\r\n");
    // Blank text leaves b at npos, where substr would throw.
    locs = b == std::string::npos ? "" : locs.substr(b, e - b + 1);
    for (const std::string& part : Split(locs, ',')) {
        int v = 0;
        if (!ParseWhole(part, v)) break;
        out.push_back(v);
    }
    return out;
}

}  // namespace Tarnwick::Ads

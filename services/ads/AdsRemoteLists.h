#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace Tarnwick::Ads {

// The ads controller's readings of its list-valued remote parameters: the interstitial times
// ("10,45": the delay before and after the impressions threshold) and the special locations
// ("1,3": the interstitial requests served from the high-floor tier).
class AdsRemoteLists {
public:
    // A whole number, blanks and tabs around it allowed.
    static bool ParseWhole(const std::string& text, int& out);
    // The parts between `sep`; a trailing separator gives a last empty part.
    static std::vector<std::string> Split(const std::string& text, char sep);
    // Trimmed, split at commas; the list keeps what parsed before the first bad entry.
    static std::vector<int32_t> SpecialLocations(std::string locs);
};

}  // namespace Tarnwick::Ads

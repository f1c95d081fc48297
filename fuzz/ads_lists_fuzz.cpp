// libFuzzer target: the ads controller's list parameters (Tarnwick::Ads::AdsRemoteLists): the
// interstitial times and the special locations. The first line of the input is one, the rest
// the other. Lists never hold more entries than the text has parts.
// Build and run with fuzz/fuzz.sh (fuzz/README.md).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "services/ads/AdsRemoteLists.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using Tarnwick::Ads::AdsRemoteLists;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const size_t cut = std::min(text.find('\n'), text.size());
    const std::string times = text.substr(0, cut), locations = text.substr(std::min(cut + 1, text.size()));

    const auto parts = AdsRemoteLists::Split(times, ',');
    if (parts.size() > static_cast<size_t>(std::count(times.begin(), times.end(), ',')) + 1) std::abort();
    for (const std::string& part : parts) {
        int seconds = -1;
        if (!AdsRemoteLists::ParseWhole(part, seconds) && seconds != -1) std::abort();
    }
    const auto list = AdsRemoteLists::SpecialLocations(locations);
    if (list.size() > static_cast<size_t>(std::count(locations.begin(), locations.end(), ',')) + 1)
        std::abort();
    return 0;
}

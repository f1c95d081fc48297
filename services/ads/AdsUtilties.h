#pragma once
#include <string>

namespace Tarnwick::Ads {

// Finds the device's country (SIM, else mobile network) and maps it to a country group:
// 1 for the first list, 2 for the second (also when in both), 0 otherwise.
class AdsUtilties {
public:
    static constexpr const char* T1Countries = "us,au,ca,gb";
    static constexpr const char* T2Countries = "nz,ch,kr,jp,de,tw,at,nl,sg,fr,be,it,ru,br,cr";

    int GetContryGroup();
    std::string GetCountryCode();
    std::string GetLocaleCountryCode();
    static bool doesHaveCountrie(const std::string& deviceCountrie, const std::string& listCountries);

    std::string strCountry;
    std::string countryLocale;
};

}  // namespace Tarnwick::Ads

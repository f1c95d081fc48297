#pragma once

namespace Tarnwick {

// Every key the services keep in the settings store. The strings are the ones saved files
// already hold: changing one loses every player's value.
struct ServiceKeys {
    static constexpr const char* kPrivacy = "Privacy";                // the accepted consent's code
    static constexpr const char* kRemoveAds = "RemoveAds";            // 1 once ads are bought away
    static constexpr const char* kShowCross = "showCross";            // 0 once promotions are off
    static constexpr const char* kAppLaunchCount = "appLaunchCount";  // starts of the game so far
    static constexpr const char* kEarning = "Earning";                // cash earned, for messaging
    static constexpr const char* kTotalAdImpressions = "totalAdImp";  // every ad shown so far
};

}  // namespace Tarnwick

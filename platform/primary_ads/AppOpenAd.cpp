/*
 * Loads app-open ads through the shared full-screen path and presents them without a reward step.
 */
#include "platform/primary_ads/AppOpenAd.h"

namespace primary_ads {

void AppOpenAd::Load(const std::string& adUnitId, const AdRequest& request, LoadCallback callback) {
    RequestLoad(
        AdFormat::AppOpen, adUnitId,
        [](const std::string& unit, ResponseInfo response, Reward) -> std::shared_ptr<FullScreenAd> {
            // Plain new, because the inherited constructor is protected and std::make_shared could
            // not reach it.
            return std::shared_ptr<AppOpenAd>(new AppOpenAd(AdFormat::AppOpen, unit, std::move(response)));
        },
        [callback = std::move(callback)](std::shared_ptr<FullScreenAd> ad, std::optional<LoadAdError> error) {
            // A null ad stays null through the cast.
            if (callback) callback(std::static_pointer_cast<AppOpenAd>(ad), std::move(error));
        });
}

void AppOpenAd::Show() {
    Present({});
}

}  // namespace primary_ads

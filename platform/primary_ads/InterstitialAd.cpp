/*
 * Loads interstitials through the shared full-screen path, supplying a factory for the concrete
 * type and a completion that restores it.
 */
#include "platform/primary_ads/InterstitialAd.h"

namespace primary_ads {

void InterstitialAd::Load(const std::string& adUnitId, const AdRequest& request, LoadCallback callback) {
    RequestLoad(
        AdFormat::Interstitial, adUnitId,
        [](const std::string& unit, ResponseInfo response, Reward) -> std::shared_ptr<FullScreenAd> {
            return std::shared_ptr<InterstitialAd>(
                new InterstitialAd(AdFormat::Interstitial, unit, std::move(response)));
        },
        [callback = std::move(callback)](std::shared_ptr<FullScreenAd> ad, std::optional<LoadAdError> error) {
            // The downcast is unchecked and relies on the ad coming from the factory above. An
            // empty callback is skipped.
            if (callback) callback(std::static_pointer_cast<InterstitialAd>(ad), std::move(error));
        });
}

void InterstitialAd::Show() {
    Present({});
}

}  // namespace primary_ads

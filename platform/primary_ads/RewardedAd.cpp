/*
 * Loads rewarded ads and shows them with a callback for the reward. The unit's reward is stored in
 * the ad by the factory at load time, so GetRewardItem can answer before the ad is shown.
 */
#include "platform/primary_ads/RewardedAd.h"

namespace primary_ads {

void RewardedAd::Load(const std::string& adUnitId, const AdRequest& request, LoadCallback callback) {
    RequestLoad(
        AdFormat::Rewarded, adUnitId,
        [](const std::string& unit, ResponseInfo response, Reward reward) -> std::shared_ptr<FullScreenAd> {
            return std::shared_ptr<RewardedAd>(
                new RewardedAd(AdFormat::Rewarded, unit, std::move(response), std::move(reward)));
        },
        [callback = std::move(callback)](std::shared_ptr<FullScreenAd> ad, std::optional<LoadAdError> error) {
            if (callback) callback(std::static_pointer_cast<RewardedAd>(ad), std::move(error));
        });
}

void RewardedAd::Show(std::function<void(Reward)> userRewardEarnedCallback) {
    // Passes the callback on unchecked, even when it is empty.
    Present(std::move(userRewardEarnedCallback));
}

}  // namespace primary_ads

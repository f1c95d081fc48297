#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/primary_ads/AdRequest.h"
#include "platform/primary_ads/FullScreenAd.h"

namespace primary_ads {

class RewardedAd final : public FullScreenAd {
public:
    using LoadCallback = std::function<void(std::shared_ptr<RewardedAd>, std::optional<LoadAdError>)>;

    static void Load(const std::string& adUnitId, const AdRequest& request, LoadCallback callback);
    // `userRewardEarnedCallback` hears the reward once the ad has been watched for the reward
    // time (5 s unless configured otherwise); closing earlier grants nothing.
    void Show(std::function<void(Reward)> userRewardEarnedCallback);
    // The reward this ad grants.
    Reward GetRewardItem() const { return reward_; }

private:
    RewardedAd(AdFormat format, std::string adUnitId, ResponseInfo response, Reward reward)
        : FullScreenAd(format, std::move(adUnitId), std::move(response)), reward_(std::move(reward)) {}
    Reward reward_;
};

}  // namespace primary_ads

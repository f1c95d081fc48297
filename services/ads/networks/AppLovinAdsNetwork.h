/*
 * Stands in for an ad network with constant answers: it reports its formats as enabled but nothing
 * as loaded or loadable, and the load and initialise calls do nothing. The three Show methods run
 * the callback, if there is one, before they return, so no state is carried between calls.
 */
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "services/ads/AdsResult.h"

namespace Tarnwick::Ads::AdNetworks {

// The secondary network's slot: keeps its unit ids and answers with fixed results, so the
// primary network serves every ad. It makes no SDK calls.
class AppLovinAdsNetwork {
public:
    static constexpr int64_t DefaultInterstitialDelay = 1;
    static constexpr int64_t DefaultRewardDelay = 1;

    AppLovinAdsNetwork(std::string interstitialId, std::string rewardId, std::string bannerId,
                       const std::string& appLovinSDKKey, std::function<void()> initializeCallback);

    // Enabled does not mean available here: a caller has to ask the loaded or loadable methods,
    // which answer false.
    bool IsInterstitialEnabled() const { return true; }
    bool IsRewardEnabled() const { return true; }
    bool IsBannerEnabled() const { return true; }
    int64_t InterstitialDelay() const { return DefaultInterstitialDelay; }
    int64_t RewardDelay() const { return DefaultRewardDelay; }

    void inisializeAppLovin(const std::string&, std::function<void()>) {}
    void InitializeInterstitial() {}
    void InitializeReward() {}
    void InitializeBanner() {}
    void LoadInterstitial() {}
    void LoadReward() {}
    bool IsInterstitialLoaded(bool) const { return false; }
    bool IsRewardLoaded(bool) const { return false; }
    bool IsInterstitialLoadable() const { return false; }
    bool IsRewardLoadable() const { return false; }
    bool IsBannerLoaded() const { return false; }
    bool IsBannerShowing() const { return false; }
    // Answers Finished, so a caller waiting for the ad to close carries on; reward and banner
    // answer Failed, so no reward is earned. loadOnClose has no effect.
    void ShowInterstitial(const AdsResultCallback& callback, bool loadOnClose);
    void ShowReward(const AdsResultCallback& callback);
    void ShowBanner(const AdsResultCallback& callback);
    void HideBanner() {}
    void DestroyAll() {}

    std::string interstitialId;
    std::string rewardId;
    std::string bannerId;
};

}  // namespace Tarnwick::Ads::AdNetworks

#pragma once
#include "services/ads/networks/IAdsNetwork.h"

namespace Tarnwick::Ads::AdNetworks {

// The adapter the controller holds until the primary network's adapter exists: every query is
// false and no show ever answers, so the controller never tests for a missing adapter.
class AdmobAdsNetworkEmpty final : public IAdsNetwork {
public:
    void Initialize(std::function<void(bool)>) override {}
    bool IsInitialized() override { return isInisialized; }
    void InitializeInterstitial(bool) override {}
    void InitializeReward(bool) override {}
    void ShowConsentForm() override {}
    void InitializeAppOpen() override {}
    bool IsAppOpenLoaded() override { return false; }
    void LoadAppOpen() override {}
    void ShowAppOpen(AdsResultCallback) override {}
    bool IsInterstitialLoaded(bool) override { return false; }
    void LoadInterstitial() override {}
    void ShowInterstitial(AdsResultCallback, bool) override {}
    bool IsInterstitialLoadable() override { return false; }
    bool IsRewardLoaded(bool) override { return false; }
    void LoadReward() override {}
    void ShowReward(AdsResultCallback) override {}
    bool IsRewardLoadable() override { return false; }
    void InitializeBanner() override {}
    bool IsBannerLoaded() override { return false; }
    void ShowBanner(AdsResultCallback) override { isBannerShowing = true; }
    bool IsBannerShowing() override { return isBannerShowing; }
    void HideBanner() override { isBannerShowing = false; }
    void DestroyBanners() override {}

    bool isInisialized = false;
    bool isBannerShowing = false;
    bool isInitializing = false;
};

}  // namespace Tarnwick::Ads::AdNetworks

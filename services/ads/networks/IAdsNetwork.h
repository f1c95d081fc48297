#pragma once
#include <functional>

#include "services/ads/AdsResult.h"

namespace Tarnwick::Ads::AdNetworks {

// What every ad network adapter offers the ads controller, in slot order.
//
// Every full-screen show ends with one result, so the controller can close its bracket:
// ShowInterstitial ends with Finished (closed) or Failed (nothing loaded, failed to show);
// ShowReward with Finished (reward earned), Failed (nothing loaded) or Skipped (closed before
// the reward, or failed to show; the controller keeps that one from its caller); ShowAppOpen
// hears Skipped on screen, then Finished (dismissed), or only Failed (refused, failed to show).
// A banner hand-over hears Finished when its content opens and Skipped when it closes.
class IAdsNetwork {
public:
    virtual ~IAdsNetwork() = default;

    virtual void Initialize(std::function<void(bool)> _isInisialized) = 0;            // 0
    virtual bool IsInitialized() = 0;                                                 // 1
    virtual void InitializeInterstitial(bool forceInit) = 0;                          // 2
    virtual void InitializeReward(bool forceInit) = 0;                                // 3
    virtual void ShowConsentForm() = 0;                                               // 4
    virtual void InitializeAppOpen() = 0;                                             // 5
    virtual bool IsAppOpenLoaded() = 0;                                               // 6
    virtual void LoadAppOpen() = 0;                                                   // 7
    virtual void ShowAppOpen(AdsResultCallback callback) = 0;                         // 8
    virtual bool IsInterstitialLoaded(bool doesCheckDelay) = 0;                       // 9
    virtual void LoadInterstitial() = 0;                                              // 10
    virtual void ShowInterstitial(AdsResultCallback callback, bool loadOnClose) = 0;  // 11
    virtual bool IsInterstitialLoadable() = 0;                                        // 12
    virtual bool IsRewardLoaded(bool doesCheckDelay) = 0;                             // 13
    virtual void LoadReward() = 0;                                                    // 14
    virtual void ShowReward(AdsResultCallback callback) = 0;                          // 15
    virtual bool IsRewardLoadable() = 0;                                              // 16
    virtual void InitializeBanner() = 0;                                              // 17
    virtual bool IsBannerLoaded() = 0;                                                // 18
    virtual void ShowBanner(AdsResultCallback callback) = 0;                          // 19
    virtual bool IsBannerShowing() = 0;                                               // 20
    virtual void HideBanner() = 0;                                                    // 21
    virtual void DestroyBanners() = 0;                                                // 22
};

}  // namespace Tarnwick::Ads::AdNetworks

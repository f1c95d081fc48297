#pragma once
#include "services/ads/AdsResult.h"

// The shell's calls into the ads controller, in one place. Each is made on
// `Tarnwick::Ads::AdsController::Instance()` and skipped when that returns nothing; the
// controller decides whether an ad shows.
class ShellAds {
public:
    // LoadRewarded(ShowAllAvailableNetworks).
    static void LoadRewarded();
    // ShowRewardAd(callback, checkDelay = true).
    static void ShowRewardAd(AdsResultCallback callback);
    // ShowInterstitial(no callback, checkDelay = true, ShowAllAvailableNetworks, ShowAllAvailableNetworks).
    static void ShowInterstitial();
    // ShowExtraInterstitial(no callback).
    static void ShowExtraInterstitial();
};

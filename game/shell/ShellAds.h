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
    // ShowInterstitialWithMiniGame(): a mini-game over the next screen when the remote switch
    // ShowMiniGame is on, else the extra interstitial.
    static void ShowInterstitialWithMiniGame();
    // IsPrivacyOptionsRequired() (false without a controller) and ShowConsentForm().
    static bool PrivacyOptionsRequired();
    static void ShowPrivacyOptions();
};

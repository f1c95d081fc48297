#pragma once
#include <cstdint>
#include <string>

#include "platform/primary_ads/AdPosition.h"

// Build-time defaults of the ads layer, the persisted privacy flag, the ads-enabled switch and the
// random mini-game choice. Ad unit ids, the SDK key and the links are settings of the build
// (`BuildSettings`), read on first use; the rest are constants.
class IdsAndConstants {
public:
    IdsAndConstants() = default;

    static constexpr bool IS_DEBUG = false;
    static constexpr primary_ads::AdPosition AdmobBannerPosition = primary_ads::AdPosition::Top;
    static constexpr int TargetFrameRate = 30;
    static constexpr const char* adSpecialLocations = "1,3";
    static constexpr float DelayToShowFrequentAd = 120.0f;
    static constexpr int64_t HideBannersOnFullScreenAd = -1;
    static constexpr int64_t Show_Banner_ReactBanner_SingleScreen = 1;
    static constexpr bool ShowMiniGame = false;
    static constexpr const char* CrossPromoURL = "";

    // Location tag of the next interstitial load (-1 at start); reset with the world.
    static int adSpecialLocation;

    // The secondary network's SDK key.
    static std::string appLovinSDKKey();

    // Primary network ad unit ids (base tier, Mf tier, Hf tier, app-open, rectangle banner).
    static std::string adMobRectBannerId();
    static std::string adMobAppOpen();
    static std::string adMobBannerId();
    static std::string adMobInterstitialId();
    static std::string adMobInterstitialSpecialId() { return {}; }  // none
    static std::string adMobRewardedId();
    static std::string adMobBannerIdMf();
    static std::string adMobInterstitialIdMf();
    static std::string adMobRewardedIdMf();
    static std::string adMobBannerIdHf();
    static std::string adMobInterstitialIdHf();
    static std::string adMobRewardedIdHf();
    // Secondary network ad unit ids.
    static std::string interstitialId();
    static std::string rewardId();
    static std::string bannerId();

    // The primary ad network's display name, and the main menu's links.
    static std::string primaryNetworkName();
    static std::string storePageLink();
    static std::string developerPageLink();
    static std::string privacyPolicyLink();

    // "LuckyWheel", "SlotMachine" or "TreasureHunt", each with equal chance.
    static std::string GetRandomMiniGame();

    static bool AdsEnabled();
    static void SetAdsEnabled(bool value);

    // Persisted under "Privacy": 6676 when accepted.
    static bool IsPrivacyAccepted();
    static void SetPrivacyAccepted(bool value);

    static void SetIds() {}
};

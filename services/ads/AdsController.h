#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine.h"
#include "services/ads/AdsResult.h"
#include "services/ads/networks/IAdsNetwork.h"

namespace engine {
class RectTransform;
}

namespace Tarnwick::Ads {

// The single scene component through which the game asks for ads.
class AdsController : public engine::Behaviour {
public:
    enum class AdType : int32_t { Interstitial = 0, Rewarded = 1, Banner = 2, ReactBanner = 3, OpenApp = 4 };
    // Bit flags: `value & 3` lets the primary network serve.
    enum class AdNetworkType : int32_t { ShowAllAvailableNetworks = 1, Admob = 2, AppLovin = 16 };
    using TempShowHideScreensOtherAds = engine::Delegate<void(bool)>;

    struct BannerPanelContainer {
        engine::Ref<engine::RectTransform> panel;
        float extraSpace = 0;
        float size = 1000;
        bool isStretchedAnchor = true;
        BannerPanelContainer() = default;
        BannerPanelContainer(engine::RectTransform* panel_, float _extraSpace, float _size, bool _isStretchedAnchor);
    };

    // The single controller: found in the loaded scenes or created on an object named
    // "AdsController"; start-up runs at once; survives scene loads.
    static AdsController* Instance();

    // Interstitials
    void ShowInterstitial(AdsResultCallback callback, bool checkDelay, AdNetworkType networkToShow,
                          AdNetworkType periorityNetwork);
    void ShowExtraInterstitial(AdsResultCallback callback);
    void ShowInterstitialWithMiniGame();
    void LoadInterstitial(AdNetworkType network);
    bool IsInterstitialReady(bool checkDelay, AdNetworkType network);
    float GetLastInterstitialShownTIme() const;

    // Rewarded and app-open
    void ShowRewardAd(AdsResultCallback callback, bool checkDelay);
    void LoadRewarded(AdNetworkType network);
    bool IsRewardReady(bool checkDelay);
    void ShowAppOpen();
    bool IsAppOpenReady();
    void ShowConsentForm();

    // Banners and the panels around them
    void ShowBanner(bool show);
    void ForcefullyHideBanner();
    void AddMainPanel(engine::RectTransform* rect, float extraSpace, bool isStretchedAnchor);
    void RemoveMainPanel(engine::RectTransform* rect);
    void AddBannerPanel(engine::RectTransform* rect);
    void RemoveBannerPanel(engine::RectTransform* rect);

    // Other on-screen ad surfaces
    static void AddTempAdListener(TempShowHideScreensOtherAds action);
    static void RemoveTempAdListener(TempShowHideScreensOtherAds action);

    void MakeAdsFree();
    void MakeAdsNoFree();
    bool WasDisplayingAd() const;
    void PauseByAds(bool pause);
    void SaveImpression();  // called by the adapters
};

constexpr AdsController::AdNetworkType operator|(AdsController::AdNetworkType a, AdsController::AdNetworkType b) {
    return static_cast<AdsController::AdNetworkType>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}
constexpr int32_t operator&(AdsController::AdNetworkType a, int32_t mask) { return static_cast<int32_t>(a) & mask; }

}  // namespace Tarnwick::Ads

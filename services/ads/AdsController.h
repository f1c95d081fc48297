#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine.h"
#include "services/ads/AdsResult.h"
#include "services/ads/networks/AppLovinAdsNetwork.h"
#include "services/ads/networks/IAdsNetwork.h"
#include "services/core/Singleton.h"
#include "services/runtime/MemoryAdvisor.h"

namespace engine {
// A forward declaration is enough because this header holds the type only through pointers and
// Refs; code that uses its members must include RectTransform.h itself.
class RectTransform;
}

namespace Tarnwick::Ads {

// The single scene component through which the game asks for ads: found in the loaded scenes
// or created on an object named "AdsController" by Instance(); start-up runs at once. A root
// object survives scene loads.
class AdsController : public Singleton<AdsController, false> {
public:
    static constexpr const char* kObjectName = "AdsController";

    // Plain ordinals, not flags like AdNetworkType: Rewarded (1) combined with Banner (2) would
    // give 3, which already means ReactBanner.
    enum class AdType : int32_t { Interstitial = 0, Rewarded = 1, Banner = 2, ReactBanner = 3, OpenApp = 4 };
    // Bit flags: `value & 3` lets the primary network serve.
    enum class AdNetworkType : int32_t { ShowAllAvailableNetworks = 1, Admob = 2, AppLovin = 16 };
    using TempShowHideScreensOtherAds = engine::Delegate<void(bool)>;

    // One registered panel together with its layout settings. The default constructor leaves
    // `panel` unset, so test the Ref before using an entry.
    struct BannerPanelContainer {
        engine::Ref<engine::RectTransform> panel;
        float extraSpace = 0;
        float size = 1000;
        bool isStretchedAnchor = true;
        BannerPanelContainer() = default;
        BannerPanelContainer(engine::RectTransform* panel_, float _extraSpace, float _size,
                             bool _isStretchedAnchor);
    };

    // Interstitials
    void ShowInterstitial(AdsResultCallback callback, bool checkDelay, AdNetworkType networkToShow,
                          AdNetworkType periorityNetwork);
    void ShowExtraInterstitial(AdsResultCallback callback);
    void ShowInterstitialWithMiniGame();
    void LoadInterstitial(AdNetworkType network);
    bool IsInterstitialReady(bool checkDelay, AdNetworkType network);
    // FrequentInterstitial compares this with realtimeSinceStartup, so the value has to stay on
    // that clock; a scaled game clock would distort its pacing.
    float GetLastInterstitialShownTIme() const;

    // Rewarded and app-open
    void ShowRewardAd(AdsResultCallback callback, bool checkDelay);
    void LoadRewarded(AdNetworkType network);
    bool IsRewardReady(bool checkDelay);
    void ShowAppOpen();
    bool IsAppOpenReady();
    void ShowConsentForm();
    // The consent state asks for a way back to the privacy options (the settings panel offers it).
    bool IsPrivacyOptionsRequired() const;

    // Banners and the panels around them
    void ShowBanner(bool show);
    // ReactBanner calls this just before it shows its rectangle, and calls ShowBanner when its
    // screen closes, which is how the top banner can come back.
    void ForcefullyHideBanner();
    void AddMainPanel(engine::RectTransform* rect, float extraSpace, bool isStretchedAnchor);
    // Takes the RectTransform alone, so that pointer identifies the entry; the spacing and anchor
    // given to AddMainPanel are not needed again.
    void RemoveMainPanel(engine::RectTransform* rect);
    void AddBannerPanel(engine::RectTransform* rect);
    void RemoveBannerPanel(engine::RectTransform* rect);

    // Other on-screen ad surfaces
    static void AddTempAdListener(TempShowHideScreensOtherAds action);
    // Pass the same object and method that were given to AddTempAdListener. ReactBanner adds
    // itself when enabled and removes itself when it closes.
    static void RemoveTempAdListener(TempShowHideScreensOtherAds action);

    void MakeAdsFree();
    void MakeAdsNoFree();
    bool WasDisplayingAd() const;
    void PauseByAds(bool pause);
    void SaveImpression();  // called by the adapters

    // Lifecycle
    void Update() override;
    void FixedUpdate() override;

    static constexpr float REWARD_DELAY = 2.0f;
    static constexpr const char* INTERSTITIAL_DELAYs = "10,45";
    static constexpr int DEC_INTERST_AFTER_IMPRE = 7;
    static constexpr float AdsFailCheckTime = 70.0f;
    static constexpr float bannerFreq = 50.0f;
    static constexpr float BannerActivationTime = 1.0f;
    static constexpr float InterstitialSmallDelay = 0.1f;

    // Read-outs for the layer's own components and tests.
    bool AdsEnabled() const { return adsEnabled_; }
    float InterstitialAdsTime() const { return interstitialAdsTime_; }
    int totalImpressions() const { return totalImpressions_; }
    bool bannerToggled() const { return bannerToggled_; }
    bool doesNotOtherAd() const { return doesNotOtherAd_; }
    bool bannerRequested() const { return showBannerRequestTime_ > -1; }
    bool isOnRemoteConfigLoaded() const { return isOnRemoteConfigLoaded_; }
    bool startedWithBuiltIns() const { return startedWithBuiltIns_; }
    float RewardAdsTime() const { return rewardAdsTime_; }
    bool showExtraBanner() const { return showExtraBanner_; }
    AdNetworks::IAdsNetwork* objAdmob() const { return objAdmob_.get(); }
    AdNetworks::AppLovinAdsNetwork* objAppLovin() const { return objAppLovin_.get(); }
    float bannerSize() const { return bannerSize_; }
    void UpdateBannerSize();
    void SetBannerSize(float size);
    // The top banner on screen now, in UI units of the reference canvas; 0 while none shows.
    float ShownBannerHeight() const;

private:
    void OnStartUpAttempt() override;
    void OnSingletonAwake() override;
    static float Now();
    void RunLater(float delay, std::function<void()> action);
    void GetSavedImpression();
    void loadRemoteParam();
    void OnRemoteConfigLoad(bool isUpdatedValues, int tryCount);
    void StartNetworks();
    void ApplyLateRemoteValues();
    void InitializeAdmob();
    bool IsInterstitialTimeOk(bool checkDelay) const;
    bool IsRewardTimeOk(bool checkDelay) const;
    void FailCheck();
    void tempHideBanners();
    void showBannersFromTemp();
    void waitAndAdDisplayFalseCheck();
    void HideAllBanners();
    void RequestBannerAgainAfter(float delay);
    void ProcessBannerUpdate();
    void OnBannerResult(AdsResult result, bool firstShow);
    AdsResultCallback InterstitialWrapper(AdsResultCallback callback);
    AdsResultCallback AppOpenHandler();
    Quality::MemoryAdvisor::MemoryState MeasureMemory();
    void removeFromBannerPanelContainer(const BannerPanelContainer& newObj);

    float interstitialAdsTime_ = 2;
    float rewardAdsTime_ = 2;
    float adsFailCheckDelay_ = 70;
    std::vector<BannerPanelContainer> mainPanel_;
    std::vector<engine::Ref<engine::RectTransform>> bannerPanel_;
    Quality::MemoryAdvisor::MemoryState memoryState_ = Quality::MemoryAdvisor::MemoryState::OK;
    bool adsEnabled_ = false;
    bool bannerToggled_ = false;
    bool showExtraBanner_ = false;
    float interstitialLastTime_ = -110;
    float rewardLastTime_ = -110;
    float lastFailCheckTime_ = 0;
    float showBannerRequestTime_ = -1;
    std::unique_ptr<AdNetworks::IAdsNetwork> objAdmob_;
    std::unique_ptr<AdNetworks::AppLovinAdsNetwork> objAppLovin_;
    float dpxRatio_ = 1;
    bool isOnRemoteConfigLoaded_ = false;
    int interstitialPeriority_ = 0;
    bool loadInterstitialOnClose_ = false;
    float bannerShowTime_ = 0;
    bool doesShowBanner_ = false;
    int bannerPeriority_ = 0;
    bool doesNotOtherAd_ = true;
    bool adWasDisplaying_ = false;
    // Full-screen ads granted whose result has not come yet: while one is, a rewarded request
    // is refused with Failed (it could not reach the screen before that one closes).
    int fullScreenInFlight_ = 0;
    int totalImpressions_ = 0;
    float bannerSize_ = 0;
    float shownBannerHeight_ = 0;  // as of the last UpdateBannerSize
    // The networks were started on the built-in parameters (no remote values in time); remote
    // values that arrive later are still taken in.
    bool startedWithBuiltIns_ = false;
    // Counts ShowBanner calls, so a delayed re-request knows whether a screen spoke meanwhile.
    uint64_t bannerRequestChanges_ = 0;
    // The primary adapter was asked to create its banner.
    bool bannerCreated_ = false;
};

// The result need not be a named enumerator: Admob | AppLovin is 2 | 16 = 18, a valid value
// because the enum has a fixed int32_t base.
constexpr AdsController::AdNetworkType operator|(AdsController::AdNetworkType a,
                                                 AdsController::AdNetworkType b) {
    return static_cast<AdsController::AdNetworkType>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}
// Returns a plain integer so the test can stand directly in a condition, which a scoped enum
// cannot. With mask 3, ShowAllAvailableNetworks gives 1, Admob 2 and AppLovin 0, while the
// combined 18 gives 2.
constexpr int32_t operator&(AdsController::AdNetworkType a, int32_t mask) {
    return static_cast<int32_t>(a) & mask;
}

}  // namespace Tarnwick::Ads

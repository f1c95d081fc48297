#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/MainThread.h"
#include "platform/primary_ads.h"
#include "services/ads/AdsController.h"
#include "services/ads/networks/AdmobBannerAd.h"
#include "services/ads/networks/IAdsNetwork.h"
#include "services/runtime/On0TimeScaleHandler.h"

namespace Tarnwick::Ads::AdNetworks {

// The primary network's adapter: consent and SDK initialisation, interstitial, rewarded,
// app-open and banner formats, and the unit waterfall (special location, Hf, Mf, plain) in which
// a failing tier is dropped for the rest of the run.
class AdmobAdsNetwork final : public IAdsNetwork {
public:
    static constexpr int64_t DefaultInterstitialDelay = 1;
    static constexpr int64_t DefaultRewardDelay = 1;

    AdmobAdsNetwork(std::string interstitialId, std::string interstitialSpecialId, std::string bannerId,
                    std::string rewardId, std::string interstitialIdHf, std::string bannerIdHf,
                    std::string rewardIdHf, std::string interstitialIdMf, std::string bannerIdMf,
                    std::string rewardIdMf, std::string rectBannerId, std::string appOpenId,
                    bool ShowAdmobHfFirst, std::vector<int32_t> specialLocations, bool _isInisialized,
                    bool _isBannerNeedToShow, std::function<void(bool)> initializeCallback);
    ~AdmobAdsNetwork() override;

    void Initialize(std::function<void(bool)> callback) override;
    bool IsInitialized() override { return isInisialized; }
    void InitializeInterstitial(bool forceInit) override;
    void InitializeReward(bool forceInit) override;
    void ShowConsentForm() override;
    void InitializeAppOpen() override;
    bool IsAppOpenLoaded() override { return mOpenAppAd && mIsOpenAppLoaded; }
    void LoadAppOpen() override;
    void ShowAppOpen(AdsResultCallback callback) override;
    bool IsInterstitialLoaded(bool doesCheckDelay) override;
    void LoadInterstitial() override;
    void ShowInterstitial(AdsResultCallback callback, bool loadOnClose) override;
    bool IsInterstitialLoadable() override;
    bool IsRewardLoaded(bool doesCheckDelay) override;
    void LoadReward() override;
    void ShowReward(AdsResultCallback callback) override;
    bool IsRewardLoadable() override;
    void InitializeBanner() override;
    bool IsBannerLoaded() override;
    void ShowBanner(AdsResultCallback callback) override;
    bool IsBannerShowing() override;
    void HideBanner() override;
    void DestroyBanners() override;

    // Every unit id of the adapter, in the constructor's terms.
    struct UnitIds {
        std::string interstitial, interstitialSpecial, banner, reward;
        std::string interstitialHf, bannerHf, rewardHf;
        std::string interstitialMf, bannerMf, rewardMf;
        std::string rectBanner, appOpen;
        bool showHfFirst = false;
        std::vector<int32_t> specialLocations;
    };
    // Remote values that came after the adapter was built: each format requests from the new
    // units at its next load (the banner view at its next build); dropped tiers come back, as
    // with a new adapter. Nothing loaded or showing is touched.
    void SetUnitIds(const UnitIds& ids);
    // Who hears the launch app-open ad, which shows itself as it loads (before any ShowAppOpen).
    void SetLaunchAppOpenListener(AdsResultCallback callback) { mOpenAppCallback = std::move(callback); }

    void DestroyAll();
    bool IsInterstitialEnabled() const { return true; }
    bool IsRewardEnabled() const { return true; }
    bool IsBannerEnabled() const { return true; }
    int64_t InterstitialDelay() const { return DefaultInterstitialDelay; }
    int64_t RewardDelay() const { return DefaultRewardDelay; }

    bool isInisialized = false;
    std::string mInterstitialId, mInterstitialSpecialId, mInterstitialIdHf, mInterstitialIdMf;
    std::string mBannerId, mBannerIdHf, mBannerIdMf;
    std::string mRewardId, mRewardIdHf, mRewardIdMf;
    std::string mRectBannerId;
    std::string mAppOpenId;
    bool mShowAdmobHfFirst = false;
    int32_t countryGroupId = 0;
    std::vector<int32_t> mSpecialLocations;
    bool isBannerNeedToShow = false;
    bool isInitializing = false;
    float lastInitializingTry = 0;
    bool mIsInterstitialLoaded = false;
    bool loadInterstitialOnClose = false;
    bool isLoadingInterstitial = false;
    bool mIsRewardLoaded = false;
    bool isLoadingReward = false;
    bool isAppOpenShowingAd = false;
    bool mIsOpenAppLoaded = false;
    // Only the run's first app-open ad shows itself as it loads (the launch ad); the ones
    // loaded after it wait for a return to the app.
    bool showAppOpenOnLoad = true;
    AdmobBannerAd* smartBannerAd() const { return smartBannerAd_.get(); }
    // The unit of the interstitial held now ("" without one), for diagnostics and tests.
    std::string interstitialUnit() const {
        return mInterstitialAd ? mInterstitialAd->GetAdUnitID() : std::string();
    }

private:
    using Work = std::function<void(AdmobAdsNetwork&)>;
    // Hands work to the main loop through the dispatcher; dropped if the adapter is gone.
    void Post(Work work, float delay = 0);
    // An SDK callback that runs `work` on the main loop (at once when already there), and not at
    // all once the adapter is gone.
    template <class Arg>
    std::function<void(Arg)> OnMainLoop(std::function<void(AdmobAdsNetwork&, Arg)> work) {
        std::weak_ptr<AdmobAdsNetwork*> weak = self_;
        return [weak, work](Arg arg) {
            auto run = [weak, work, arg] {
                if (auto s = weak.lock(); s && *s) work(**s, arg);
            };
            if (engine::MainThread::IsMainThread())
                run();
            else
                Quality::On0TimeScaleHandler::Run(run);
        };
    }

    void OnConsentInfoUpdated(std::optional<primary_ads::FormError> error);
    void AdmobInitialization();
    void OnSdkInitialized(const primary_ads::InitializationStatus& status);

    bool SpecialCondition() const;
    bool InterstitialHf() const {
        return !mInterstitialIdHf.empty() && (mShowAdmobHfFirst || countryGroupId == 1);
    }
    bool InterstitialMf() const {
        return !mInterstitialIdMf.empty() && (mShowAdmobHfFirst || countryGroupId == 2);
    }
    bool RewardHf() const { return !mRewardIdHf.empty() && (mShowAdmobHfFirst || countryGroupId == 1); }
    bool RewardMf() const { return !mRewardIdMf.empty() && (mShowAdmobHfFirst || countryGroupId == 2); }
    std::string ChooseInterstitialUnit() const;
    std::string ChooseRewardUnit() const;

    void OnInterstitialLoaded(std::shared_ptr<primary_ads::InterstitialAd> ad,
                              std::optional<primary_ads::LoadAdError> error);
    void OnRewardLoaded(std::shared_ptr<primary_ads::RewardedAd> ad,
                        std::optional<primary_ads::LoadAdError> error);
    void OnAppOpenLoaded(std::shared_ptr<primary_ads::AppOpenAd> ad,
                         std::optional<primary_ads::LoadAdError> error);
    void onGetPaidEvent(primary_ads::AdValue value, AdsController::AdType adType) {}

    std::function<void(bool)> misInitialized;
    std::shared_ptr<primary_ads::InterstitialAd> mInterstitialAd;
    AdsResultCallback mInterstitialCallback;
    std::shared_ptr<primary_ads::RewardedAd> mRewardAd;
    AdsResultCallback mRewardCallback;
    std::unique_ptr<AdmobBannerAd> smartBannerAd_;
    std::shared_ptr<primary_ads::AppOpenAd> mOpenAppAd;
    AdsResultCallback mOpenAppCallback;
    std::shared_ptr<AdmobAdsNetwork*> self_;  // SDK callbacks hold it weakly
};

}  // namespace Tarnwick::Ads::AdNetworks

#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/primary_ads.h"
#include "services/ads/AdsResult.h"

namespace Tarnwick::Ads::AdNetworks {

// One banner view of the primary network: picks a unit from the Hf / Mf / plain tiers, loads
// and shows it on request, rebuilds the view with the next tier when a tier fails, and tells
// the last caller when the user opens or leaves the banner's full-screen content.
class AdmobBannerAd {
public:
    using PaidCallback = std::function<void(primary_ads::AdValue)>;

    AdmobBannerAd(primary_ads::AdSize adSize, std::string bannerId, std::string bannerIdHf,
                  std::string bannerIdMf, bool ShowAdmobHfFirst, bool isInisialize, bool IsBannerEnabled,
                  int32_t countryGroupId, primary_ads::AdPosition BannerPosition, bool _isBannerNeedToShow,
                  PaidCallback getPaidCallback);
    AdmobBannerAd(primary_ads::AdSize adSize, std::string bannerId, std::string bannerIdHf,
                  std::string bannerIdMf, bool ShowAdmobHfFirst, bool isInisialize, bool IsBannerEnabled,
                  int32_t countryGroupId, int32_t positionX, int32_t positionY, bool _isBannerNeedToShow,
                  PaidCallback getPaidCallback);
    ~AdmobBannerAd();
    AdmobBannerAd(const AdmobBannerAd&) = delete;
    AdmobBannerAd& operator=(const AdmobBannerAd&) = delete;

    void Initialize();
    bool IsInitialized() const { return isInisialized; }
    void InitializeBanner();
    void LoadBanner();
    void ShowBanner(AdsResultCallback callback);
    void HideBanner();
    void SetPosition(primary_ads::AdPosition adPosition);
    void DestroyAll();
    bool IsBannerLoaded() const { return mBannerAd && IsBannerEnabled && mIsBannerLoaded; }
    bool IsBannerShowing() const { return mBannerAd && IsBannerEnabled && mIsBannerShowing; }
    bool HasView() const { return mBannerAd != nullptr; }

    primary_ads::AdPosition BannerPosition = primary_ads::AdPosition::Top;
    int32_t positionX = 0;
    int32_t positionY = 0;
    bool useCustomSize = false;
    primary_ads::AdSize adSize;
    PaidCallback mGetPaidCallback;
    std::string mBannerId, mBannerIdHf, mBannerIdMf;
    bool mShowAdmobHfFirst = false;
    int32_t countryGroupId = 0;
    bool isInisialized = false;
    bool IsBannerEnabled = true;
    bool mIsBannerLoaded = false;
    bool mIsBannerShowing = false;
    bool isBannerNeedToShow = false;
    bool isImpressionRecordedTemp = false;

private:
    bool HfCondition() const { return !mBannerIdHf.empty() && (mShowAdmobHfFirst || countryGroupId == 1); }
    bool MfCondition() const { return !mBannerIdMf.empty() && (mShowAdmobHfFirst || countryGroupId == 2); }
    void InstanceBanner(const std::string& id);
    static primary_ads::AdRequest BuildRequest() { return {}; }

    void OnLoaded();
    void OnLoadFailed(const primary_ads::LoadAdError& error);

    std::unique_ptr<primary_ads::BannerView> mBannerAd;
    AdsResultCallback mBannerCallback;
    std::shared_ptr<AdmobBannerAd*> self_;  // SDK event handlers hold it weakly
};

}  // namespace Tarnwick::Ads::AdNetworks

/*
 * Takes one banner through picking a unit id, loading, showing and tearing down. ShowBanner shows
 * a loaded view at once, or sets isBannerNeedToShow and starts a load, and OnLoaded acts on that
 * flag later. A failed Hf or Mf load drops the failed id and goes through InitializeBanner again,
 * so the next tier gets its turn. SDK events do not touch the object directly: they are queued
 * through On0TimeScaleHandler and find it again through a weak handle to self_.
 */
#include "services/ads/networks/AdmobBannerAd.h"

#include "platform/engine/Log.h"
#include "services/runtime/On0TimeScaleHandler.h"

namespace Tarnwick::Ads::AdNetworks {

using engine::Log;
using Quality::On0TimeScaleHandler;

AdmobBannerAd::AdmobBannerAd(primary_ads::AdSize adSize_, std::string bannerId, std::string bannerIdHf,
                             std::string bannerIdMf, bool ShowAdmobHfFirst, bool isInisialize,
                             bool IsBannerEnabled_, int32_t countryGroupId_,
                             primary_ads::AdPosition BannerPosition_, bool _isBannerNeedToShow,
                             PaidCallback getPaidCallback)
    : BannerPosition(BannerPosition_),
      adSize(adSize_),
      mGetPaidCallback(std::move(getPaidCallback)),
      mBannerId(std::move(bannerId)),
      mBannerIdHf(std::move(bannerIdHf)),
      mBannerIdMf(std::move(bannerIdMf)),
      mShowAdmobHfFirst(ShowAdmobHfFirst),
      countryGroupId(countryGroupId_),
      isInisialized(isInisialize),
      IsBannerEnabled(IsBannerEnabled_),
      isBannerNeedToShow(_isBannerNeedToShow),
      self_(std::make_shared<AdmobBannerAd*>(this)) {
    // Initialize takes a weak handle to self_, so it can only run once the members are set.
    Initialize();
}

AdmobBannerAd::AdmobBannerAd(primary_ads::AdSize adSize_, std::string bannerId, std::string bannerIdHf,
                             std::string bannerIdMf, bool ShowAdmobHfFirst, bool isInisialize,
                             bool IsBannerEnabled_, int32_t countryGroupId_, int32_t x, int32_t y,
                             bool _isBannerNeedToShow, PaidCallback getPaidCallback)
    : AdmobBannerAd(adSize_, std::move(bannerId), std::move(bannerIdHf), std::move(bannerIdMf),
                    ShowAdmobHfFirst, isInisialize, IsBannerEnabled_, countryGroupId_,
                    primary_ads::AdPosition::Top, _isBannerNeedToShow, std::move(getPaidCallback)) {
    // The delegated constructor has already called Initialize, but that builds no view, so the
    // coordinates are still in time for InstanceBanner. With useCustomSize set, the Top passed
    // above is not used.
    positionX = x;
    positionY = y;
    useCustomSize = true;
}

// The pointer behind self_ is emptied first: self_ itself still lives during this body, so work
// that runs while the view is being destroyed can lock it and must find null.
AdmobBannerAd::~AdmobBannerAd() {
    *self_ = nullptr;
    if (mBannerAd) mBannerAd->Destroy();
}

// The flag turns true when the queued completion runs, not when this returns; loading does not
// wait for it.
void AdmobBannerAd::Initialize() {
    if (isInisialized) return;
    std::weak_ptr<AdmobBannerAd*> weak = self_;
    primary_ads::MobileAds::Initialize([weak](primary_ads::InitializationStatus) {
        On0TimeScaleHandler::Run([weak] {
            if (auto s = weak.lock(); s && *s) (*s)->isInisialized = true;
        });
    });
}

void AdmobBannerAd::InstanceBanner(const std::string& id) {
    if (useCustomSize)
        mBannerAd = std::make_unique<primary_ads::BannerView>(id, adSize, positionX, positionY);
    else
        mBannerAd = std::make_unique<primary_ads::BannerView>(id, adSize, BannerPosition);
}

void AdmobBannerAd::InitializeBanner() {
    Initialize();
    if (!IsBannerEnabled) return;
    if (mBannerAd) {
        mBannerAd->Hide();
        mBannerAd->Destroy();
        mBannerAd.reset();
    }
    std::string id;
    // With mShowAdmobHfFirst set the order is Hf, Mf, plain. Without it, country group 1 tries Hf
    // then plain, group 2 tries Mf then plain, and other groups go straight to plain. An empty id
    // drops its tier.
    if (HfCondition())
        id = mBannerIdHf;
    else if (MfCondition())
        id = mBannerIdMf;
    else if (!mBannerId.empty())
        id = mBannerId;
    else
        return;
    InstanceBanner(id);
    // LoadBanner sends no request while IsBannerLoaded is true, so a flag left over from the old
    // view would keep the new one from loading.
    mIsBannerLoaded = false;
    mIsBannerShowing = false;
    primary_ads::BannerView& v = *mBannerAd;
    // Kept for comparing addresses only; it is not dereferenced.
    const primary_ads::BannerView* view = mBannerAd.get();
    // Events of a view that has since been replaced are ignored.
    auto current = [view](AdmobBannerAd& b) { return b.mBannerAd.get() == view; };
    std::weak_ptr<AdmobBannerAd*> weak = self_;
    // SDK events may arrive on a worker thread and after this object is gone: they only queue.
    auto post = [weak](std::function<void(AdmobBannerAd&)> work) {
        // The object is looked up when the work runs, not when the event arrives, since it may go
        // away in between.
        On0TimeScaleHandler::Run([weak, work = std::move(work)] {
            if (auto s = weak.lock(); s && *s) work(**s);
        });
    };
    v.OnBannerAdLoaded.Add([post, current] {
        post([current](AdmobBannerAd& b) {
            if (current(b)) b.OnLoaded();
        });
    });
    v.OnBannerAdLoadFailed.Add([post, current](primary_ads::LoadAdError e) {
        // The error is captured by value because the work can outlive the SDK's call.
        post([current, e](AdmobBannerAd& b) {
            if (current(b)) b.OnLoadFailed(e);
        });
    });
    // The caller hears Finished when the content opens and Skipped when it closes: it keeps
    // its "ad on screen" mark between the two, so the close must reach it too.
    v.OnAdFullScreenContentOpened.Add([post] {
        post([](AdmobBannerAd& b) {
            Log::Error("aaa Banner FullScreen");
            if (b.mBannerCallback) {
                // Called through a copy: the callback may call ShowBanner, which replaces
                // mBannerCallback while it is still running. The member stays set for the close
                // event.
                AdsResultCallback cb = b.mBannerCallback;
                cb(AdsResult::Finished);
            }
        });
    });
    v.OnAdFullScreenContentClosed.Add([post] {
        post([](AdmobBannerAd& b) {
            Log::Error("aaa Banner closed");
            if (b.mBannerCallback) {
                // Taken out and cleared before the call, so Skipped is reported once and a
                // callback installed from inside the call is not wiped afterwards.
                AdsResultCallback cb = std::move(b.mBannerCallback);
                b.mBannerCallback = nullptr;
                cb(AdsResult::Skipped);
            }
        });
    });
    v.OnAdPaid.Add([post](primary_ads::AdValue value) {
        post([value](AdmobBannerAd& b) {
            Log::Error("aaa Banner paid");
            if (b.mGetPaidCallback) b.mGetPaidCallback(value);
        });
    });
    v.OnAdImpressionRecorded.Add([post] {
        post([](AdmobBannerAd& b) {
            b.isImpressionRecordedTemp = true;
            Log::Error("aaa Banner imp");
        });
    });
    // Requested after the handlers are attached, so that no result is missed. mBannerAd is set by
    // now, so LoadBanner does not come back here.
    LoadBanner();
    if (!isBannerNeedToShow && !IsBannerShowing()) HideBanner();
}

void AdmobBannerAd::OnLoaded() {
    Log::Error("aaa Banner loaded aaa");
    mIsBannerLoaded = true;
    // The wish to show is used up here, so a later load stays hidden until ShowBanner asks again.
    if (isBannerNeedToShow) {
        mIsBannerShowing = true;
        isBannerNeedToShow = false;
        mBannerAd->Show();
    } else {
        mIsBannerShowing = false;
        mBannerAd->Hide();
    }
}

void AdmobBannerAd::OnLoadFailed(const primary_ads::LoadAdError& e) {
    Log::Error("aaa Banner Failed to load");
    mIsBannerLoaded = false;
    Log::Error("aaaMobBanner failed to load_" + std::to_string(e.GetCode()) + "_" + e.GetMessage() + "_" +
               e.GetDomain());
    // These are the tests InitializeBanner chose by, so they name the tier that just failed.
    // Clearing its id makes the test false and the rebuild moves down, which ends the chain: Hf,
    // then Mf, then plain. A plain failure rebuilds nothing and leaves the view for the next
    // ShowBanner to load again. isBannerNeedToShow survives the rebuilds.
    if (HfCondition()) {
        mBannerIdHf.clear();
        Log::Error("aaaMobBanner Hf fail");
        InitializeBanner();
    } else if (MfCondition()) {
        mBannerIdMf.clear();
        Log::Error("aaaMobBanner Mf fail");
        InitializeBanner();
    }
}

void AdmobBannerAd::LoadBanner() {
    Initialize();
    if (!IsBannerEnabled) return;
    if (!mBannerAd) {
        InitializeBanner();  // loads the new view
        return;
    }
    if (!IsBannerLoaded()) mBannerAd->LoadAd(BuildRequest());
}

void AdmobBannerAd::ShowBanner(AdsResultCallback callback) {
    mBannerCallback = std::move(callback);
    if (!mBannerAd) {
        // Set before InitializeBanner, which hides the new view when no show is pending.
        isBannerNeedToShow = true;
        InitializeBanner();
        return;
    }
    if (IsBannerEnabled && IsBannerLoaded()) {
        Log::Error("aaa ShowBanner 1");
        isImpressionRecordedTemp = false;
        mBannerAd->Show();
        mIsBannerShowing = true;
        return;
    }
    isBannerNeedToShow = true;
    if (!IsBannerLoaded()) LoadBanner();
}

void AdmobBannerAd::HideBanner() {
    if (!mBannerAd) return;
    Log::Error("aaa Banner hide");
    mBannerAd->Hide();
    mIsBannerShowing = false;
    // Also withdraws a pending show, so a load that finishes later stays hidden.
    isBannerNeedToShow = false;
}

void AdmobBannerAd::SetPosition(primary_ads::AdPosition adPosition) {
    if (!mBannerAd) return;
    Log::Error("aaa Banner setPosition");
    mBannerAd->SetPosition(adPosition);
}

// Ids cleared by failed loads stay cleared, so a later rebuild starts from the tiers that are
// left. mBannerCallback is kept too, and a close event already queued can still reach it.
void AdmobBannerAd::DestroyAll() {
    if (!mBannerAd) return;
    HideBanner();
    mIsBannerLoaded = false;
    mIsBannerShowing = false;
    isBannerNeedToShow = false;
    isImpressionRecordedTemp = false;
    Log::Error("aaa Banner destroy");
    mBannerAd->Destroy();
    mBannerAd.reset();
}

}  // namespace Tarnwick::Ads::AdNetworks

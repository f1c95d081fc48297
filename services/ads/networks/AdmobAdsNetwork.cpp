/*
 * Adapts the primary ad SDK to the network interface, taking each full-screen format from load to
 * show to a result for the caller. Initialize settles consent and starts the SDK; a load picks a
 * unit id, and the matching loaded handler stores the ad, hooks its events and sets the flags that
 * the show methods test. When an Hf or Mf unit fails, its id is erased and the load runs again
 * with the next one. SDK callbacks that touch the adapter hold self_ weakly and do their work on
 * the main loop, so they do nothing after destruction.
 */
#include "services/ads/networks/AdmobAdsNetwork.h"

#include <algorithm>
#include <sstream>

#include "platform/engine/Log.h"
#include "platform/engine/MainThread.h"
#include "platform/engine/Time.h"
#include "services/ads/AdmobOpenAppAd.h"
#include "services/ads/AdsUtilties.h"
#include "services/core/IdsAndConstants.h"
#include "services/runtime/MemoryAdvisor.h"
#include "services/runtime/On0TimeScaleHandler.h"

namespace Tarnwick::Ads::AdNetworks {

using engine::Log;
using Quality::MemoryAdvisor;
using Quality::On0TimeScaleHandler;

namespace {
float Now() {
    return engine::Time::realtimeSinceStartup();
}

// Calls a copy, because the callback may start another show and replace the very slot it was
// called from. With `clear` the slot is emptied before the call, so a callback stored during the
// call survives and the old one cannot be heard twice. App-open passes false, since one show there
// reports more than one result.
void Invoke(AdsResultCallback& cb, AdsResult r, bool clear) {
    if (!cb) return;
    AdsResultCallback call = cb;
    if (clear) cb = nullptr;
    call(r);
}
}  // namespace

// The ids come grouped by tier, not by format: plain ones first, then the Hf trio, then the Mf
// trio. They are strings in a row, so a swapped pair still compiles. Initialize stays last in the
// body because it may start the SDK at once, and its callbacks need self_ and the fields set above
// it.
AdmobAdsNetwork::AdmobAdsNetwork(std::string interstitialId, std::string interstitialSpecialId,
                                 std::string bannerId, std::string rewardId, std::string interstitialIdHf,
                                 std::string bannerIdHf, std::string rewardIdHf, std::string interstitialIdMf,
                                 std::string bannerIdMf, std::string rewardIdMf, std::string rectBannerId,
                                 std::string appOpenId, bool ShowAdmobHfFirst,
                                 std::vector<int32_t> specialLocations, bool _isInisialized,
                                 bool _isBannerNeedToShow, std::function<void(bool)> initializeCallback)
    : mInterstitialId(std::move(interstitialId)),
      mInterstitialSpecialId(std::move(interstitialSpecialId)),
      mInterstitialIdHf(std::move(interstitialIdHf)),
      mInterstitialIdMf(std::move(interstitialIdMf)),
      mBannerId(std::move(bannerId)),
      mBannerIdHf(std::move(bannerIdHf)),
      mBannerIdMf(std::move(bannerIdMf)),
      mRewardId(std::move(rewardId)),
      mRewardIdHf(std::move(rewardIdHf)),
      mRewardIdMf(std::move(rewardIdMf)),
      mRectBannerId(std::move(rectBannerId)),
      mAppOpenId(std::move(appOpenId)),
      mShowAdmobHfFirst(ShowAdmobHfFirst),
      self_(std::make_shared<AdmobAdsNetwork*>(this)) {
    countryGroupId = AdsUtilties().GetContryGroup();
    mSpecialLocations = std::move(specialLocations);
    isInisialized = _isInisialized;
    isBannerNeedToShow = _isBannerNeedToShow;
    Initialize(std::move(initializeCallback));
}

// The shared pointer is nulled first, so an event raised while the ads are being destroyed finds
// no adapter to work on. The app-open ad is destroyed here because DestroyAll leaves it alone.
AdmobAdsNetwork::~AdmobAdsNetwork() {
    *self_ = nullptr;
    DestroyAll();
    if (mOpenAppAd) mOpenAppAd->Destroy();
}

// Takes the adapter as an argument instead of capturing `this`, so the work can run only after the
// weak pointer has been checked at the time of the call.
void AdmobAdsNetwork::Post(Work work, float delay) {
    std::weak_ptr<AdmobAdsNetwork*> weak = self_;
    On0TimeScaleHandler::Run(delay, [weak, work = std::move(work)] {
        if (auto s = weak.lock(); s && *s) work(**s);
    });
}

void AdmobAdsNetwork::SetUnitIds(const UnitIds& ids) {
    mInterstitialId = ids.interstitial;
    mInterstitialSpecialId = ids.interstitialSpecial;
    mInterstitialIdHf = ids.interstitialHf;
    mInterstitialIdMf = ids.interstitialMf;
    mBannerId = ids.banner;
    mBannerIdHf = ids.bannerHf;
    mBannerIdMf = ids.bannerMf;
    mRewardId = ids.reward;
    mRewardIdHf = ids.rewardHf;
    mRewardIdMf = ids.rewardMf;
    mRectBannerId = ids.rectBanner;
    mAppOpenId = ids.appOpen;
    mShowAdmobHfFirst = ids.showHfFirst;
    mSpecialLocations = ids.specialLocations;
    // The banner view keeps its own copies of the ids, so an existing view has to be given the new
    // ones as well.
    if (smartBannerAd_) {
        smartBannerAd_->mBannerId = ids.banner;
        smartBannerAd_->mBannerIdHf = ids.bannerHf;
        smartBannerAd_->mBannerIdMf = ids.bannerMf;
        smartBannerAd_->mShowAdmobHfFirst = ids.showHfFirst;
    }
}

// ---------------------------------------------------------------- initialisation and consent

void AdmobAdsNetwork::Initialize(std::function<void(bool)> callback) {
    bool critical = MemoryAdvisor::Instance()->GetMemoryState(false) == MemoryAdvisor::MemoryState::Critical;
    // A start needs three things: not initialised, no start under way and memory that is not
    // critical. Otherwise control falls through to the end of the method, where a stalled start is
    // released.
    if (!isInisialized && !isInitializing && !critical) {
        isInitializing = true;
        lastInitializingTry = Now() + 5.0f;
        misInitialized = std::move(callback);
        // Set before the SDK starts, so that it already holds for the first ad events.
        primary_ads::MobileAds::SetRaiseAdEventsOnMainThread(true);
        if (primary_ads::ConsentInformation::CanRequestAds()) {
            AdmobInitialization();
            return;
        }
        primary_ads::ConsentRequestParameters request;
        request.TagForUnderAgeOfConsent = false;
        primary_ads::ConsentInformation::Update(
            request, OnMainLoop<std::optional<primary_ads::FormError>>(
                         [](AdmobAdsNetwork& a, std::optional<primary_ads::FormError> e) {
                             a.OnConsentInfoUpdated(e);
                         }));
        return;
    }
    // A start that got no answer blocks others for five seconds. Begun at 10, it sets the limit to
    // 15: a call at 12 changes nothing, a call at 16 clears the flag, and only the call after that
    // can start again.
    if (lastInitializingTry < Now()) isInitializing = false;
    if (callback) {
        Post(
            [callback](AdmobAdsNetwork& a) {
                callback(true);
                a.misInitialized = nullptr;
            },
            2.0f);
    }
}

void AdmobAdsNetwork::OnConsentInfoUpdated(std::optional<primary_ads::FormError> error) {
    if (error) {
        Log::Error("Consent information update failed: " + error->Message());
        AdmobInitialization();
        return;
    }
    using primary_ads::ConsentInformation;
    // The form is needed only when privacy options are required and consent has not been obtained;
    // in the other cases the SDK starts directly.
    if (ConsentInformation::PrivacyOptionsRequirementStatus() !=
            primary_ads::PrivacyOptionsRequirementStatus::Required ||
        ConsentInformation::ConsentStatus() == primary_ads::ConsentStatus::Obtained) {
        Log::Info("Consent Not Required");
        AdmobInitialization();
        return;
    }
    Log::Info("Obtaining Consent");
    primary_ads::ConsentForm::LoadAndShowConsentFormIfRequired(
        OnMainLoop<std::optional<primary_ads::FormError>>(
            [](AdmobAdsNetwork& a, std::optional<primary_ads::FormError> e) {
                a.AdmobInitialization();
                if (e) Log::Error("Consent form error: " + e->Message());
            }));
    // Requests may already be allowed while the form is still loading, so the start need not wait
    // for it. The form's own callback enters AdmobInitialization again; once isInisialized is set,
    // that second entry only delivers a waiting callback and clears isInitializing.
    if (ConsentInformation::CanRequestAds()) AdmobInitialization();
}

void AdmobAdsNetwork::AdmobInitialization() {
    IdsAndConstants::SetPrivacyAccepted(true);
    if (!isInisialized) {
        std::weak_ptr<AdmobAdsNetwork*> weak = self_;
        primary_ads::MobileAds::Initialize([weak](primary_ads::InitializationStatus status) {
            auto run = [weak, status] {
                if (auto s = weak.lock(); s && *s) (*s)->OnSdkInitialized(status);
            };
            if (engine::MainThread::IsMainThread())
                run();
            else
                On0TimeScaleHandler::Run(run);
        });
        return;
    }
    if (misInitialized) {
        // The callback is taken out and the member set to null before the call, because a
        // moved-from std::function has no specified content and the callback may call Initialize
        // itself.
        auto cb = std::move(misInitialized);
        misInitialized = nullptr;
        cb(true);
    }
    isInitializing = false;
}

// The flags change at once, so loads and banner calls see a running SDK, while the adapter log and
// the waiting callback go through the dispatcher. The status is captured by value because that
// work runs after this method's argument may be gone.
void AdmobAdsNetwork::OnSdkInitialized(const primary_ads::InitializationStatus& status) {
    isInisialized = true;
    isInitializing = false;
    Post([status](AdmobAdsNetwork& a) {
        for (const auto& [name, adapter] : status.getAdapterStatusMap()) {
            if (adapter.InitializationState == primary_ads::AdapterState::NotReady) {
                Log::Error("aaa Adapter: " + name + " not ready.");
            } else {
                a.isInisialized = true;
                Log::Error("aaa Adapter: " + name + " is initialized.");
            }
        }
        if (a.misInitialized) {
            auto cb = std::move(a.misInitialized);
            a.misInitialized = nullptr;
            cb(a.isInisialized);
        }
        a.isInitializing = false;
    });
}

void AdmobAdsNetwork::ShowConsentForm() {
    // This callback only logs and touches no adapter state, so it needs neither the weak pointer
    // nor the main loop.
    primary_ads::ConsentForm::ShowPrivacyOptionsForm([](std::optional<primary_ads::FormError> e) {
        if (e) Log::Error("Error showing privacy options form with error: " + e->Message());
    });
}

// Only makes sure that the SDK is starting; the argument is ignored and no ad is requested.
// LoadInterstitial does that.
void AdmobAdsNetwork::InitializeInterstitial(bool) {
    if (!isInisialized) Initialize(nullptr);
}

void AdmobAdsNetwork::InitializeReward(bool) {
    if (!isInisialized) Initialize(nullptr);
}

// ---------------------------------------------------------------- interstitials

bool AdmobAdsNetwork::SpecialCondition() const {
    return !mInterstitialSpecialId.empty() &&
           std::find(mSpecialLocations.begin(), mSpecialLocations.end(),
                     IdsAndConstants::adSpecialLocation) != mSpecialLocations.end();
}

// The first tier that applies wins. With mShowAdmobHfFirst set and each id present, the order over
// successive failures is Hf, Mf, plain. With it unset and countryGroupId 1, Hf is followed
// directly by plain, because Mf then needs group 2. A special location comes before these tiers.
std::string AdmobAdsNetwork::ChooseInterstitialUnit() const {
    if (SpecialCondition()) {
        Log::Error("aaa Special location");
        return mInterstitialSpecialId;
    }
    if (InterstitialHf()) return mInterstitialIdHf;
    if (InterstitialMf()) return mInterstitialIdMf;
    return mInterstitialId;
}

// The same order as for interstitials but without a special location: in group 2 with
// mShowAdmobHfFirst unset, Mf comes first and plain follows once Mf has been erased.
std::string AdmobAdsNetwork::ChooseRewardUnit() const {
    if (RewardHf()) return mRewardIdHf;
    if (RewardMf()) return mRewardIdMf;
    return mRewardId;
}

bool AdmobAdsNetwork::IsInterstitialLoaded(bool) {
    if (!mInterstitialAd) {
        Log::Warning(std::string("is admob int not loaded ") + "True" + " _" + "False");
        return false;
    }
    // A shown ad stays in mInterstitialAd until the next load replaces it. After closing, the flag
    // is false and the ad's own CanShowAd decides.
    return mIsInterstitialLoaded || mInterstitialAd->CanShowAd();
}

// At most one request is under way, and an ad that is still held ready stops a new one. Initialize
// is called on each attempt because it does little when the SDK is up, and it gives a stalled
// start a chance to be released. An empty unit id ends the call before the loading flag is set, so
// a later call is not blocked.
void AdmobAdsNetwork::LoadInterstitial() {
    if (isLoadingInterstitial) return;
    Initialize(nullptr);
    if (IsInterstitialLoaded(true)) return;
    std::string unit = ChooseInterstitialUnit();
    if (unit.empty()) return;
    isLoadingInterstitial = true;
    std::weak_ptr<AdmobAdsNetwork*> weak = self_;
    primary_ads::InterstitialAd::Load(unit, primary_ads::AdRequest{},
                                      [weak](std::shared_ptr<primary_ads::InterstitialAd> ad,
                                             std::optional<primary_ads::LoadAdError> error) {
                                          // The SDK may answer on another thread, and the
                                          // adapter's flags have no lock, so the result is moved
                                          // to the main loop unless it is already there.
                                          auto run = [weak, ad, error] {
                                              if (auto s = weak.lock(); s && *s)
                                                  (*s)->OnInterstitialLoaded(ad, error);
                                          };
                                          if (engine::MainThread::IsMainThread())
                                              run();
                                          else
                                              On0TimeScaleHandler::Run(run);
                                      });
}

void AdmobAdsNetwork::OnInterstitialLoaded(std::shared_ptr<primary_ads::InterstitialAd> ad,
                                           std::optional<primary_ads::LoadAdError> error) {
    if (!ad || error) {
        primary_ads::LoadAdError e = error.value_or(primary_ads::LoadAdError{});
        Log::Error("aaa Admob inters OnAdailedToLoad_ " + std::to_string(e.GetCode()) + " _ " +
                   e.GetMessage());
        // Must be cleared before the retries below, since LoadInterstitial returns at once while
        // it is set.
        isLoadingInterstitial = false;
        mIsInterstitialLoaded = false;
        Invoke(mInterstitialCallback, AdsResult::Failed, true);
        // The special unit keeps its id and is not followed by another tier; the next
        // LoadInterstitial call chooses again by the location of that moment.
        if (SpecialCondition()) return;
        // Erasing the id is what moves the choice on. With Hf, Mf and plain set and
        // mShowAdmobHfFirst true, the first failure requests Mf and the second requests plain. A
        // third finds both tests false and stops, so the retries cannot go round in a circle.
        if (InterstitialHf()) {
            mInterstitialIdHf.clear();
            LoadInterstitial();
        } else if (InterstitialMf()) {
            mInterstitialIdMf.clear();
            LoadInterstitial();
        }
        return;
    }
    // The old ad loses its handlers before it is destroyed; a late close event from it would
    // otherwise clear the loaded flag that now stands for the new ad.
    if (mInterstitialAd) {
        mInterstitialAd->OnAdFullScreenContentOpened.Clear();
        mInterstitialAd->OnAdFullScreenContentFailed.Clear();
        mInterstitialAd->OnAdFullScreenContentClosed.Clear();
        mInterstitialAd->OnAdPaid.Clear();
        mInterstitialAd->Destroy();
    }
    mInterstitialAd = ad;
    std::weak_ptr<AdmobAdsNetwork*> weak = self_;
    auto post = [weak](Work w) {
        On0TimeScaleHandler::Run([weak, w] {
            if (auto s = weak.lock(); s && *s) w(**s);
        });
    };
    ad->OnAdFullScreenContentOpened.Add(
        [post] { post([](AdmobAdsNetwork&) { AdsController::Instance()->SaveImpression(); }); });
    ad->OnAdFullScreenContentFailed.Add([post](primary_ads::AdError) {
        // The caller hears Failed: a show that never came on screen still ends its request.
        post([](AdmobAdsNetwork& a) {
            a.mIsInterstitialLoaded = false;
            Invoke(a.mInterstitialCallback, AdsResult::Failed, true);
        });
    });
    // The flag is cleared before the reload, because LoadInterstitial would take a flag still set
    // as an ad in hand and return.
    ad->OnAdFullScreenContentClosed.Add([post] {
        post([](AdmobAdsNetwork& a) {
            a.mIsInterstitialLoaded = false;
            if (a.loadInterstitialOnClose) a.LoadInterstitial();
            Invoke(a.mInterstitialCallback, AdsResult::Finished, true);
        });
    });
    ad->OnAdPaid.Add([post](primary_ads::AdValue v) {
        post([v](AdmobAdsNetwork& a) { a.onGetPaidEvent(v, AdsController::AdType::Interstitial); });
    });
    mIsInterstitialLoaded = true;
    isLoadingInterstitial = false;
}

// The callback is stored before the check, so both branches report through the same slot and empty
// it. `loadOnClose` is kept only when a show really starts, and it is read when that ad closes.
void AdmobAdsNetwork::ShowInterstitial(AdsResultCallback callback, bool loadOnClose) {
    mInterstitialCallback = std::move(callback);
    if (IsInterstitialLoaded(true)) {
        loadInterstitialOnClose = loadOnClose;
        mInterstitialAd->Show();
    } else {
        Invoke(mInterstitialCallback, AdsResult::Failed, true);
    }
}

bool AdmobAdsNetwork::IsInterstitialLoadable() {
    // Erased tiers no longer count here, but nothing in this class erases the plain id after a
    // failure, so a configured plain unit keeps this true.
    return !mInterstitialId.empty() || !mInterstitialIdMf.empty() || !mInterstitialIdHf.empty();
}

// ---------------------------------------------------------------- rewarded

bool AdmobAdsNetwork::IsRewardLoaded(bool) {
    return mRewardAd && (mIsRewardLoaded || mRewardAd->CanShowAd());
}

bool AdmobAdsNetwork::IsRewardLoadable() {
    return !mRewardId.empty() || !mRewardIdMf.empty() || !mRewardIdHf.empty();
}

// Follows the steps of LoadInterstitial, with its own loading flag, so both formats can load side
// by side.
void AdmobAdsNetwork::LoadReward() {
    if (isLoadingReward) return;
    Initialize(nullptr);
    if (IsRewardLoaded(true)) return;
    std::string unit = ChooseRewardUnit();
    if (unit.empty()) return;
    isLoadingReward = true;
    On0TimeScaleHandler::Run([] { Log::Error("aaaMobReward loading"); });
    std::weak_ptr<AdmobAdsNetwork*> weak = self_;
    primary_ads::RewardedAd::Load(
        unit, primary_ads::AdRequest{},
        [weak](std::shared_ptr<primary_ads::RewardedAd> ad, std::optional<primary_ads::LoadAdError> error) {
            auto run = [weak, ad, error] {
                if (auto s = weak.lock(); s && *s) (*s)->OnRewardLoaded(ad, error);
            };
            if (engine::MainThread::IsMainThread())
                run();
            else
                On0TimeScaleHandler::Run(run);
        });
}

// No caller is told about a failed load: ShowReward stores its callback only once an ad is ready,
// so none waits for a load. Unlike the other two full-screen formats, the close handler does not
// request the next ad; the owner has to call LoadReward.
void AdmobAdsNetwork::OnRewardLoaded(std::shared_ptr<primary_ads::RewardedAd> ad,
                                     std::optional<primary_ads::LoadAdError> error) {
    if (!ad || error) {
        primary_ads::LoadAdError e = error.value_or(primary_ads::LoadAdError{});
        Log::Error("Rewarded ad failed to load an ad with error : " + e.ToString());
        // As with interstitials, this comes before the retries, which would otherwise return
        // without requesting the next tier.
        isLoadingReward = false;
        mIsRewardLoaded = false;
        Log::Error("aaaMobReward failed to load_" + std::to_string(e.GetCode()) + "_" + e.GetMessage());
        if (RewardHf()) {
            mRewardIdHf.clear();
            Log::Error("aaaMobReward Hf failed");
            LoadReward();
        } else if (RewardMf()) {
            mRewardIdMf.clear();
            Log::Error("aaaMobReward Mf failed");
            LoadReward();
        }
        return;
    }
    if (mRewardAd) {
        mRewardAd->OnAdFullScreenContentClosed.Clear();
        mRewardAd->OnAdFullScreenContentFailed.Clear();
        mRewardAd->OnAdPaid.Clear();
        mRewardAd->Destroy();
    }
    mRewardAd = ad;
    std::weak_ptr<AdmobAdsNetwork*> weak = self_;
    auto post = [weak](Work w) {
        On0TimeScaleHandler::Run([weak, w] {
            if (auto s = weak.lock(); s && *s) w(**s);
        });
    };
    // Closed before the reward, or never on screen: the shower hears Skipped (the reward
    // already cleared the callback otherwise), so its full-screen bracket can close.
    ad->OnAdFullScreenContentClosed.Add([post] {
        post([](AdmobAdsNetwork& a) {
            a.isLoadingReward = false;
            a.mIsRewardLoaded = false;
            Invoke(a.mRewardCallback, AdsResult::Skipped, true);
        });
    });
    ad->OnAdFullScreenContentFailed.Add([post](primary_ads::AdError) {
        post([](AdmobAdsNetwork& a) {
            a.mIsRewardLoaded = false;
            Invoke(a.mRewardCallback, AdsResult::Skipped, true);
        });
    });
    ad->OnAdPaid.Add([post](primary_ads::AdValue v) {
        post([v](AdmobAdsNetwork& a) { a.onGetPaidEvent(v, AdsController::AdType::Rewarded); });
    });
    // The text is taken now and only the string travels to the main loop, so the log entry does
    // not need the ad to live that long.
    std::string info = ad->GetResponseInfo().ToString();
    On0TimeScaleHandler::Run([info] { Log::Error("aaaMobReward loaded " + info); });
    isLoadingReward = false;
    mIsRewardLoaded = true;
}

void AdmobAdsNetwork::ShowReward(AdsResultCallback callback) {
    // This refusal answers the new caller directly and leaves mRewardCallback as it is, so a show
    // still waiting for its result does not lose it.
    if (!IsRewardLoaded(true)) {
        if (callback) callback(AdsResult::Failed);
        return;
    }
    mRewardCallback = std::move(callback);
    std::weak_ptr<AdmobAdsNetwork*> weak = self_;
    mRewardAd->Show([weak](primary_ads::Reward reward) {
        auto run = [weak, reward] {
            auto s = weak.lock();
            if (!s || !*s) return;
            std::ostringstream amount;
            amount << reward.Amount;
            Log::Error("aaa " + reward.Type + "," + amount.str());
            // Emptying the slot makes the reward the only result of the show: the close handler
            // that follows finds no callback and its Skipped reaches nobody.
            Invoke((*s)->mRewardCallback, AdsResult::Finished, true);
        };
        if (engine::MainThread::IsMainThread())
            run();
        else
            On0TimeScaleHandler::Run(run);
    });
}

// ---------------------------------------------------------------- app-open

void AdmobAdsNetwork::InitializeAppOpen() {
    if (isInisialized) {
        LoadAppOpen();
        return;
    }
    std::weak_ptr<AdmobAdsNetwork*> weak = self_;
    // Once the SDK is up this calls the method again, which then takes the branch above and loads.
    // The weak pointer is needed because the callback can wait longer than the adapter lives.
    Initialize([weak](bool ok) {
        if (auto s = weak.lock(); s && *s && ok) (*s)->InitializeAppOpen();
    });
}

// There is a single app-open unit and no tiers, so a failed load is not repeated from here.
void AdmobAdsNetwork::LoadAppOpen() {
    Initialize(nullptr);
    if (IsAppOpenLoaded() || mAppOpenId.empty()) return;
    std::weak_ptr<AdmobAdsNetwork*> weak = self_;
    primary_ads::AppOpenAd::Load(
        mAppOpenId, primary_ads::AdRequest{},
        [weak](std::shared_ptr<primary_ads::AppOpenAd> ad, std::optional<primary_ads::LoadAdError> error) {
            // Goes through the dispatcher even on the main thread, unlike the interstitial and
            // rewarded loads, which handle the result at once there.
            On0TimeScaleHandler::Run([weak, ad, error] {
                if (auto s = weak.lock(); s && *s) (*s)->OnAppOpenLoaded(ad, error);
            });
        });
}

void AdmobAdsNetwork::OnAppOpenLoaded(std::shared_ptr<primary_ads::AppOpenAd> ad,
                                      std::optional<primary_ads::LoadAdError> error) {
    if (!ad || error) {
        mIsOpenAppLoaded = false;
        Log::Error("aaaFailed to load the ad. AppOpen " + (error ? error->GetMessage() : std::string()));
        return;
    }
    mIsOpenAppLoaded = true;
    mOpenAppAd = ad;
    // The flag is read and cleared only after a successful load, so failed attempts before it do
    // not use up the launch show. It is cleared even when the conditions below refuse the show,
    // and later ads then wait for ShowAppOpen.
    const bool launch = showAppOpenOnLoad;
    showAppOpenOnLoad = false;
    // The launch ad belongs to the launch screens, which carry the app-open component; a run
    // started straight into another screen is not covered by it.
    if (launch && IdsAndConstants::IsPrivacyAccepted() && AdmobOpenAppAd::registered())
        ShowAppOpen(mOpenAppCallback);
}

// One show normally reports twice: Skipped when the ad opens and Finished when it closes. A show
// that fails reports Failed alone. The callback therefore stays in its slot after each result and
// also serves the next launch or return until it is replaced.
void AdmobAdsNetwork::ShowAppOpen(AdsResultCallback callback) {
    if (!IsAppOpenLoaded() || isAppOpenShowingAd) {
        if (callback) callback(AdsResult::Failed);
        return;
    }
    mOpenAppCallback = std::move(callback);
    std::weak_ptr<AdmobAdsNetwork*> weak = self_;
    auto post = [weak](Work w) {
        On0TimeScaleHandler::Run([weak, w] {
            if (auto s = weak.lock(); s && *s) w(**s);
        });
    };
    primary_ads::AppOpenAd& ad = *mOpenAppAd;
    // The handlers are added at each show, not at load. Without clearing them, a second call for
    // the same ad before it opens would add another set, and each event would be reported twice.
    ad.OnAdFullScreenContentClosed.Clear();
    ad.OnAdFullScreenContentFailed.Clear();
    ad.OnAdFullScreenContentOpened.Clear();
    ad.OnAdImpressionRecorded.Clear();
    ad.OnAdPaid.Clear();
    ad.OnAdFullScreenContentClosed.Add([post] {
        post([](AdmobAdsNetwork& a) {
            // The ad and its flags are reset before the callback runs, so a caller that asks for
            // the state sees no ad showing or loaded. The reload also depends on it, as
            // LoadAppOpen returns while one counts as loaded.
            a.mOpenAppAd.reset();
            a.isAppOpenShowingAd = false;
            a.mIsOpenAppLoaded = false;
            Invoke(a.mOpenAppCallback, AdsResult::Finished, false);
            // The next return to the app finds one ready.
            a.LoadAppOpen();
        });
    });
    ad.OnAdFullScreenContentFailed.Add([post](primary_ads::AdError e) {
        post([e](AdmobAdsNetwork& a) {
            Log::Error("aaa Failed to present the openapp ad (reason: " + e.GetMessage() + ")");
            a.mOpenAppAd.reset();
            a.mIsOpenAppLoaded = false;
            // Failed, not Skipped: nothing came on screen, so nothing will close either.
            Invoke(a.mOpenAppCallback, AdsResult::Failed, false);
            a.LoadAppOpen();
        });
    });
    ad.OnAdFullScreenContentOpened.Add([post] {
        post([](AdmobAdsNetwork& a) {
            a.isAppOpenShowingAd = true;
            // An ad on screen no longer counts as loaded, so IsAppOpenLoaded is false until the
            // next load succeeds.
            a.mIsOpenAppLoaded = false;
            Invoke(a.mOpenAppCallback, AdsResult::Skipped, false);
        });
    });
    ad.OnAdImpressionRecorded.Add([] {});
    ad.OnAdPaid.Add([post](primary_ads::AdValue v) {
        post([v](AdmobAdsNetwork& a) { a.onGetPaidEvent(v, AdsController::AdType::OpenApp); });
    });
    ad.Show();
}

// ---------------------------------------------------------------- banner

void AdmobAdsNetwork::InitializeBanner() {
    // Before the SDK is up this only starts it and builds no view; a later call has to come back
    // for that. The banner queries and requests below do so whenever they find no view.
    if (!isInisialized) {
        Initialize(nullptr);
        return;
    }
    if (!smartBannerAd_) {
        smartBannerAd_ = std::make_unique<AdmobBannerAd>(
            primary_ads::AdSize::GetLandscapeAnchoredAdaptiveBannerAdSizeWithWidth(350), mBannerId,
            mBannerIdHf, mBannerIdMf, mShowAdmobHfFirst, isInisialized, true, countryGroupId,
            primary_ads::AdPosition::Top,
            // Not shown on loading: the banner appears when the controller's request asks for it.
            false, [](primary_ads::AdValue) {});
    }
    smartBannerAd_->InitializeBanner();
}

// Not a pure query: without a view it tries to build one and answers false, so repeated asking
// also brings the banner up.
bool AdmobAdsNetwork::IsBannerLoaded() {
    if (!smartBannerAd_) {
        InitializeBanner();
        return false;
    }
    return smartBannerAd_->IsBannerLoaded();
}

bool AdmobAdsNetwork::IsBannerShowing() {
    if (!smartBannerAd_) {
        InitializeBanner();
        return false;
    }
    return smartBannerAd_->IsBannerShowing();
}

void AdmobAdsNetwork::ShowBanner(AdsResultCallback callback) {
    if (smartBannerAd_) {
        smartBannerAd_->ShowBanner(std::move(callback));
        return;
    }
    // The request itself is not remembered. The caller hears Skipped and has to ask again once the
    // view exists.
    InitializeBanner();
    if (callback) callback(AdsResult::Skipped);
}

void AdmobAdsNetwork::HideBanner() {
    if (smartBannerAd_)
        smartBannerAd_->HideBanner();
    else
        InitializeBanner();
}

// The early return matters because HideBanner without a view would start building one, just when
// banners are being taken down.
void AdmobAdsNetwork::DestroyBanners() {
    if (!smartBannerAd_) return;
    HideBanner();
    smartBannerAd_->DestroyAll();
    smartBannerAd_.reset();
}

// Each ad is told to release itself before the pointer is dropped, since another holder may keep
// the shared object alive. The loaded flags can stay as they are, because both loaded checks test
// the pointer first.
void AdmobAdsNetwork::DestroyAll() {
    DestroyBanners();
    if (mInterstitialAd) mInterstitialAd->Destroy();
    mInterstitialAd.reset();
    if (mRewardAd) mRewardAd->Destroy();
    mRewardAd.reset();
}

}  // namespace Tarnwick::Ads::AdNetworks

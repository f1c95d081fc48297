/*
 * Decides when interstitial, rewarded, app-open and banner ads may appear and passes the granted
 * ones to objAdmob_. An updated remote configuration, or a timeout, starts the networks; until
 * then an empty network object answers the calls. A full-screen ad may hide the banners, counts as
 * in flight and marks the display until its result callback undoes this. Banner calls merely
 * record a request, which Update turns into showing or hiding. Timed steps go through RunLater,
 * and pacing compares real time with stored end times.
 */
#include "services/ads/AdsController.h"

#include <algorithm>
#include <optional>
#include <sstream>
#include <string_view>

#include "platform/engine/ParseNumber.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Screen.h"
#include "platform/primary_ads/ConsentInformation.h"
#include "services/ads/AdsRemoteLists.h"
#include "services/ads/AdsTrace.h"
#include "services/ads/ReactBanner.h"
#include "services/ads/networks/AdmobAdsNetwork.h"
#include "services/ads/networks/AdmobAdsNetworkEmpty.h"
#include "services/ads/networks/AdmobBannerAd.h"
#include "services/core/IdsAndConstants.h"
#include "services/core/ScreenUtils.h"
#include "services/core/ServiceKeys.h"
#include "services/remote/RemoteConfigManager.h"
#include "services/runtime/On0TimeScaleHandler.h"

namespace Tarnwick::Ads {

using engine::Log;
using Quality::MemoryAdvisor;
using Quality::On0TimeScaleHandler;
using RemoteData::RemoteConfigManager;
using RemoteData::RemoteConfigParameterName;

namespace {
using Lists = AdsRemoteLists;

// Kept outside the controller, so screens can subscribe before one exists and stay subscribed if
// it goes away.
engine::Event<void(bool)> onTempShowHideOtherScreenAds;

// Without an updated remote configuration (an offline device) the networks start with the
// built-in parameters after this much real time.
constexpr float kDefaultParametersTimeout = 60.0f;
// How long the ads switch waits for the settings store to reach the disk.
constexpr double kStoreFlushSeconds = 2.0;

const bool kResetRegistered = engine::ResetRegistry::Add([] { onTempShowHideOtherScreenAds.Clear(); });

RemoteConfigManager& Remote() {
    return *RemoteConfigManager::Instance();
}

AdNetworks::AdmobAdsNetwork::UnitIds ReadUnitIds();

}  // namespace

AdsController::BannerPanelContainer::BannerPanelContainer(engine::RectTransform* panel_, float _extraSpace,
                                                          float _size, bool _isStretchedAnchor)
    : panel(panel_), extraSpace(_extraSpace), size(_size), isStretchedAnchor(_isStretchedAnchor) {}

float AdsController::Now() {
    return engine::Time::realtimeSinceStartup();
}

// Runs the action after the delay unless the controller has been destroyed by then. That check is
// what lets callers capture a bare this in their actions; the same capture handed straight to a
// network callback would have no such protection.
void AdsController::RunLater(float delay, std::function<void()> action) {
    engine::Ref<AdsController> self(this);
    On0TimeScaleHandler::Instance()->Run(delay, [self, action = std::move(action)] {
        if (self) action();
    });
}

// ---------------------------------------------------------------- start-up

void AdsController::OnStartUpAttempt() {
    Log::SetEnabled(false);
    engine::Application::SetTargetFrameRate(IdsAndConstants::TargetFrameRate);
    engine::Application::SetSleepTimeout(-1);
}

void AdsController::OnSingletonAwake() {
    // Has to come before loadRemoteParam, which compares the saved count with a remote threshold
    // to choose the interstitial delay.
    GetSavedImpression();
    float dpi = engine::Screen::dpi();
    // Density relative to 160 dpi: a 320 dpi screen gives 2. A reported dpi of 0 keeps the
    // default, so UpdateBannerSize does not divide by zero.
    if (dpi != 0) dpxRatio_ = dpi / 160.0f;
    if (!transform()->parent()) engine::DontDestroyOnLoad(gameObject());
    adsEnabled_ = IdsAndConstants::AdsEnabled();
    // Gives the calls made before StartNetworks an object to land on, so most methods use
    // objAdmob_ without a null check.
    if (!objAdmob_) objAdmob_ = std::make_unique<AdNetworks::AdmobAdsNetworkEmpty>();
    loadRemoteParam();
    Remote().AddListener({this, &AdsController::OnRemoteConfigLoad});
    if (adsEnabled_)
        UpdateBannerSize();
    else
        SetBannerSize(0);
    // This path leaves the configuration listener attached, so values that arrive after the
    // timeout still reach OnRemoteConfigLoad and, through startedWithBuiltIns_, are applied once.
    RunLater(kDefaultParametersTimeout, [this] {
        if (isOnRemoteConfigLoaded_) return;
        Log::Error("aaa Remote config not updated; starting ads with built-in parameters");
        startedWithBuiltIns_ = true;
        StartNetworks();
    });
}

void AdsController::GetSavedImpression() {
    totalImpressions_ = engine::Settings::GetInt(ServiceKeys::kTotalAdImpressions, 0);
}

MemoryAdvisor::MemoryState AdsController::MeasureMemory() {
    return MemoryAdvisor::Instance()->GetMemoryState(true);
}

// Runs at wake-up, when the networks start and again for late values, so it must stay repeatable.
// It also puts the next FailCheck one full delay ahead.
void AdsController::loadRemoteParam() {
    RemoteConfigManager& r = Remote();
    memoryState_ = MeasureMemory();
    rewardAdsTime_ = static_cast<float>(r.GetDoubleValue(RemoteConfigParameterName::RewardAdsTime));
    showExtraBanner_ = r.GetLongValue(RemoteConfigParameterName::ExtraBanners) != -1;
    adsFailCheckDelay_ = static_cast<float>(r.GetDoubleValue(RemoteConfigParameterName::AdsFailCheckTime));
    lastFailCheckTime_ = Now() + adsFailCheckDelay_;
    std::vector<std::string> parts =
        Lists::Split(r.GetStringValue(RemoteConfigParameterName::InterstitialAdTimes), ',');
    // Anything but exactly two entries keeps the previous interstitial delay. This return leaves
    // the function, so parameters that do not depend on the list have to be read above it.
    if (parts.size() != 2) return;
    // The second entry is the delay for players past the threshold. With "40,25" and a threshold
    // of 10, 10 saved impressions still choose 40 seconds and 11 choose 25.
    const std::string& chosen =
        totalImpressions_ > r.GetLongValue(RemoteConfigParameterName::DecInterstImpAfter) ? parts[1]
                                                                                          : parts[0];
    int seconds = 0;
    // A value that does not parse leaves the delay as it was, instead of dropping it to 0 and
    // switching pacing off.
    if (Lists::ParseWhole(chosen, seconds))
        interstitialAdsTime_ = static_cast<float>(seconds);
    else
        Log::Error("aaa Interstitial delay '" + chosen + "' is not a whole number");
}

void AdsController::OnRemoteConfigLoad(bool isUpdatedValues, int) {
    if (!isUpdatedValues || !gameObject()) return;
    // The flag tells that the networks have been started, be it by an update or by the timeout. A
    // second start would replace the running network objects, so a later update only refreshes
    // their values.
    if (isOnRemoteConfigLoaded_) {
        if (startedWithBuiltIns_) ApplyLateRemoteValues();
        return;
    }
    Remote().RemoveListener({this, &AdsController::OnRemoteConfigLoad});
    StartNetworks();
}

void AdsController::StartNetworks() {
    // Set even with ads off, so that neither the timeout nor another update starts things again.
    // The parameters are loaded in that case too; just the networks are left out.
    isOnRemoteConfigLoaded_ = true;
    loadRemoteParam();
    if (!adsEnabled_) return;
    InitializeAdmob();
    RemoteConfigManager& r = Remote();
    objAppLovin_ = std::make_unique<AdNetworks::AppLovinAdsNetwork>(
        r.GetStringValue(RemoteConfigParameterName::LovinInterstId),
        r.GetStringValue(RemoteConfigParameterName::LovinRewardId),
        r.GetStringValue(RemoteConfigParameterName::LovinBannerId), IdsAndConstants::appLovinSDKKey(),
        nullptr);
    // loadRemoteParam has just moved the next check one delay ahead. A time in the past brings it
    // back, so the next FixedUpdate runs FailCheck at once.
    lastFailCheckTime_ = -110;
}

// The networks already run on the built-in parameters: what changes at run time (delays,
// switches, counts) applies now, the unit ids from each format's next load on. Nothing is
// created or started again.
void AdsController::ApplyLateRemoteValues() {
    startedWithBuiltIns_ = false;
    Remote().RemoveListener({this, &AdsController::OnRemoteConfigLoad});
    Log::Error("aaa Remote config arrived after the built-in start; applying it");
    loadRemoteParam();
    // With ads off StartNetworks created nothing, so this may still be the empty network; the cast
    // then gives null and the ids are left alone.
    if (auto* admob = dynamic_cast<AdNetworks::AdmobAdsNetwork*>(objAdmob_.get()))
        admob->SetUnitIds(ReadUnitIds());
    if (objAppLovin_) {
        RemoteConfigManager& r = Remote();
        objAppLovin_->interstitialId = r.GetStringValue(RemoteConfigParameterName::LovinInterstId);
        objAppLovin_->rewardId = r.GetStringValue(RemoteConfigParameterName::LovinRewardId);
        objAppLovin_->bannerId = r.GetStringValue(RemoteConfigParameterName::LovinBannerId);
    }
}

namespace {
// Serves both the first start and the late update. A field added here reaches the late update
// through SetUnitIds, but InitializeAdmob hands the fields to the constructor one by one and needs
// the new one there as well.
AdNetworks::AdmobAdsNetwork::UnitIds ReadUnitIds() {
    using N = RemoteConfigParameterName;
    RemoteConfigManager& r = Remote();
    auto id = [&](N n) { return r.GetStringValue(n); };
    AdNetworks::AdmobAdsNetwork::UnitIds ids;
    ids.interstitial = id(N::AdmobInterstitialId);
    ids.interstitialSpecial = id(N::AdmobInterstitialSpecialId);
    ids.banner = id(N::AdmobBannerId);
    ids.reward = id(N::AdmobRewardId);
    ids.interstitialHf = id(N::AdmobInterstitialIdHf);
    ids.bannerHf = id(N::AdmobBannerIdHf);
    ids.rewardHf = id(N::AdmobRewardIdHf);
    ids.interstitialMf = id(N::AdmobInterstitialIdMf);
    ids.bannerMf = id(N::AdmobBannerIdMf);
    ids.rewardMf = id(N::AdmobRewardIdMf);
    ids.rectBanner = id(N::adMobRectBannerId);
    ids.appOpen = id(N::adMobAppOpen);
    ids.showHfFirst = r.GetBoolValue(N::ShowAdmobHfFirst);
    ids.specialLocations = Lists::SpecialLocations(r.GetStringValue(N::AdmobInterstitialSpecialLoc));
    return ids;
}
}  // namespace

void AdsController::InitializeAdmob() {
    // Both states are read now because the assignment below destroys the old network object, and
    // the new one has to carry them on.
    bool wasInitialized = objAdmob_->IsInitialized();
    bool bannerShowing = objAdmob_->IsBannerShowing();
    AdNetworks::AdmobAdsNetwork::UnitIds ids = ReadUnitIds();
    engine::Ref<AdsController> self(this);
    objAdmob_ = std::make_unique<AdNetworks::AdmobAdsNetwork>(
        ids.interstitial, ids.interstitialSpecial, ids.banner, ids.reward, ids.interstitialHf, ids.bannerHf,
        ids.rewardHf, ids.interstitialMf, ids.bannerMf, ids.rewardMf, ids.rectBanner, ids.appOpen,
        ids.showHfFirst, ids.specialLocations, wasInitialized, bannerShowing, [self](bool) {
            if (!self) return;
            // The pointer is taken from a live reference, and RunLater checks the same controller
            // again before the action runs, so c is valid inside. objAdmob_ is looked up at that
            // time, not captured.
            self->RunLater(InterstitialSmallDelay, [c = self.get()] {
                c->objAdmob_->InitializeAppOpen();
                c->objAdmob_->InitializeInterstitial(false);
                c->objAdmob_->InitializeReward(false);
                // Loads the first interstitial unless memory is critical or one is loaded already.
                // The special location is set first, so it is in place when the load begins.
                if (c->memoryState_ != MemoryAdvisor::MemoryState::Critical &&
                    !c->objAdmob_->IsInterstitialLoaded(true)) {
                    IdsAndConstants::adSpecialLocation = 1;
                    c->objAdmob_->LoadInterstitial();
                }
                c->objAdmob_->InitializeBanner();
                c->bannerCreated_ = true;
                // No request stands from here on: -1 is the value ProcessBannerUpdate reads as
                // none. A banner asked for earlier needs a fresh ShowBanner(true).
                c->showBannerRequestTime_ = -1;
            });
        });
    // The launch ad is an app-open attempt like any other: it runs in the full-screen bracket,
    // marks the display and restarts the interstitial delay when it closes.
    static_cast<AdNetworks::AdmobAdsNetwork*>(objAdmob_.get())->SetLaunchAppOpenListener(AppOpenHandler());
}

// ---------------------------------------------------------------- interstitials

bool AdsController::IsInterstitialTimeOk(bool checkDelay) const {
    // interstitialLastTime_ is the end of the delay, not the time of the last ad. With 130 stored,
    // a call at 130 is still refused and one just after passes.
    return !checkDelay || interstitialLastTime_ < Now();
}
bool AdsController::IsRewardTimeOk(bool checkDelay) const {
    return !checkDelay || rewardLastTime_ < Now();
}

// Wraps a caller's callback into the closing half of the full-screen bracket. The ad counts as in
// flight from this call on, before it is on screen, so create the wrapper only for a granted ad
// that will be shown.
AdsResultCallback AdsController::InterstitialWrapper(AdsResultCallback callback) {
    engine::Ref<AdsController> self(this);
    auto pending = std::make_shared<AdsResultCallback>(std::move(callback));
    // Shared by the copies of the returned callback, so a second result cannot lower the count
    // twice.
    auto inFlight = std::make_shared<bool>(true);
    ++fullScreenInFlight_;
    return [self, pending, inFlight](AdsResult result) {
        if (!self) return;
        if (*inFlight) {
            *inFlight = false;
            --self->fullScreenInFlight_;
        }
        // Moves the end of the delay again, now counted from the result. With a 30 second delay,
        // an ad granted at 100 first stores 130; closed at 115 it stores 145.
        self->interstitialLastTime_ = Now() + self->interstitialAdsTime_;
        if (*pending) {
            // Taken out and cleared before the call: should the caller's code lead to another
            // result, it finds nothing left to call, and the caller hears one result at most.
            AdsResultCallback once = std::move(*pending);
            *pending = nullptr;
            once(result);
        }
        self->waitAndAdDisplayFalseCheck();
        self->showBannersFromTemp();
    };
}

// Each outcome reports to the callback: a refusal calls it with Failed before returning, a granted
// ad calls it through the wrapper when the network gives its result. checkDelay set to false skips
// pacing but not the memory or network checks.
void AdsController::ShowInterstitial(AdsResultCallback callback, bool checkDelay, AdNetworkType networkToShow,
                                     AdNetworkType periorityNetwork) {
    if (!adsEnabled_ || !IsInterstitialTimeOk(checkDelay) || !sInstance) {
        AdsTrace::Refused("ShowInterstitial", "interstitial", !adsEnabled_ ? "ads off" : "pacing delay");
        if (callback) callback(AdsResult::Failed);
        return;
    }
    if (periorityNetwork & static_cast<int32_t>(AdNetworkType::Admob))
        interstitialPeriority_ = 0;
    else if (periorityNetwork & static_cast<int32_t>(AdNetworkType::AppLovin))
        interstitialPeriority_ = 1;
    loadInterstitialOnClose_ = false;
    // Measured anew for this decision, and kept for the methods that read memoryState_ without
    // measuring.
    memoryState_ = MeasureMemory();
    bool critical = memoryState_ == MemoryAdvisor::MemoryState::Critical;
    // The mask only decides whether showing is allowed. Whichever of the two low bits is set,
    // objAdmob_ is the network asked.
    bool blocked = (networkToShow & 3) == 0 || critical;
    if (!blocked && objAdmob_->IsInterstitialLoaded(true)) {
        tempHideBanners();
        if (interstitialPeriority_ == 0) interstitialPeriority_ = 1;
        adWasDisplaying_ = true;
        loadInterstitialOnClose_ = true;
        interstitialLastTime_ = Now() + interstitialAdsTime_;
        AdsTrace::Granted("ShowInterstitial", "interstitial");
        AdsResultCallback wrapper = InterstitialWrapper(std::move(callback));
        // Copied into the action because another ShowInterstitial call during the short delay sets
        // the member back to false.
        bool loadOnClose = loadInterstitialOnClose_;
        RunLater(InterstitialSmallDelay,
                 [this, wrapper, loadOnClose] { objAdmob_->ShowInterstitial(wrapper, loadOnClose); });
        return;
    }
    AdsTrace::Refused("ShowInterstitial", "interstitial",
                      critical  ? "memory critical"
                      : blocked ? "network not allowed"
                                : "not loaded");
    if (callback) callback(AdsResult::Failed);
    // No load is started under critical memory. In the other cases the load below serves a later
    // call; this one has already been answered with Failed.
    if (critical) return;
    if (interstitialPeriority_ == 1) {
        if (!objAdmob_->IsInterstitialLoaded(true)) objAdmob_->LoadInterstitial();
    } else if (objAdmob_->IsInterstitialLoadable() && !objAdmob_->IsInterstitialLoaded(true)) {
        objAdmob_->LoadInterstitial();
    }
}

void AdsController::ShowExtraInterstitial(AdsResultCallback callback) {
    int64_t value = Remote().GetLongValue(RemoteConfigParameterName::ExtraIntersti);
    if (!adsEnabled_ || value == -1 || !sInstance || interstitialLastTime_ / 3 > Now()) {
        AdsTrace::Refused("ShowExtraInterstitial", "interstitial",
                          !adsEnabled_  ? "ads off"
                          : value == -1 ? "switched off"
                                        : "pacing delay");
        return;
    }
    // Compared as unsigned: any negative value other than -1 is neither 0 nor 1.
    bool switchOn = static_cast<uint64_t>(value) <= 1;
    // Uses the state of the last measurement, for example from FailCheck, and does not measure
    // again as ShowInterstitial does.
    bool critical = memoryState_ == MemoryAdvisor::MemoryState::Critical;
    if (!critical && switchOn && objAdmob_->IsInterstitialLoaded(true)) {
        tempHideBanners();
        adWasDisplaying_ = true;
        interstitialLastTime_ = Now() + interstitialAdsTime_;
        AdsTrace::Granted("ShowExtraInterstitial", "interstitial");
        AdsResultCallback wrapper = InterstitialWrapper(std::move(callback));
        RunLater(InterstitialSmallDelay, [this, wrapper] { objAdmob_->ShowInterstitial(wrapper, true); });
        return;
    }
    AdsTrace::Refused("ShowExtraInterstitial", "interstitial",
                      critical    ? "memory critical"
                      : !switchOn ? "switched off"
                                  : "not loaded");
    if (callback) callback(AdsResult::Failed);
    if (!critical && switchOn && !objAdmob_->IsInterstitialLoaded(true)) objAdmob_->LoadInterstitial();
}

// Offers either a mini game or an extra interstitial, as the remote switch says. Without a
// connection or with ads off nothing happens. Standard exceptions from these steps are logged and
// do not reach the caller.
void AdsController::ShowInterstitialWithMiniGame() {
    try {
        if (engine::Application::internetReachability() == engine::NetworkReachability::NotReachable) {
            Log::Error("Not Connected to Internet");
            return;
        }
        if (!adsEnabled_) return;
        if (Remote().GetBoolValue(RemoteConfigParameterName::ShowMiniGame)) {
            // The mini game loads on top of the current scene, which stays loaded, so game time is
            // stopped first. The rewarded ad is requested now to have time to load while the game
            // is played.
            engine::Time::SetTimeScale(0);
            LoadRewarded(AdNetworkType::ShowAllAvailableNetworks);
            engine::SceneManager::LoadScene(IdsAndConstants::GetRandomMiniGame(),
                                            engine::LoadSceneMode::Additive);
        } else {
            ShowExtraInterstitial(nullptr);
        }
    } catch (const std::exception& e) {
        Log::Error(std::string("Exception    ") + e.what());
    }
}

void AdsController::LoadInterstitial(AdNetworkType network) {
    if ((network & 3) && objAdmob_->IsInterstitialLoadable() && !objAdmob_->IsInterstitialLoaded(true))
        objAdmob_->LoadInterstitial();
}

// Does not look at memory, so ShowInterstitial can still refuse after this returned true.
bool AdsController::IsInterstitialReady(bool checkDelay, AdNetworkType network) {
    return adsEnabled_ && IsInterstitialTimeOk(checkDelay) && sInstance && (network & 3) &&
           objAdmob_->IsInterstitialLoaded(true);
}

float AdsController::GetLastInterstitialShownTIme() const {
    return interstitialLastTime_;
}

// The new count is stored at once but does not change the current delay: the threshold is compared
// again only when loadRemoteParam next runs.
void AdsController::SaveImpression() {
    ++totalImpressions_;
    engine::Settings::SetInt(ServiceKeys::kTotalAdImpressions, totalImpressions_);
}

bool AdsController::WasDisplayingAd() const {
    return adWasDisplaying_;
}
void AdsController::PauseByAds(bool) {}

void AdsController::FixedUpdate() {
    if (Now() < lastFailCheckTime_) return;
    // The next check is counted from now and not from the missed time, so a long stall leads to
    // one check, not to a series of them.
    lastFailCheckTime_ = Now() + adsFailCheckDelay_;
    FailCheck();
}

// Reloads just the rewarded ad. Interstitials are reloaded by the show calls and by the
// load-on-close argument given to the network.
void AdsController::FailCheck() {
    if (!adsEnabled_) return;
    memoryState_ = MeasureMemory();
    if (memoryState_ == MemoryAdvisor::MemoryState::Critical) return;
    if (objAdmob_ && !objAdmob_->IsRewardLoaded(true)) objAdmob_->LoadReward();
}

// ---------------------------------------------------------------- full-screen bracket

void AdsController::tempHideBanners() {
    // Hiding is on only while the remote value is -1. showBannersFromTemp tests the same value and
    // has to keep doing so: it is what sets doesNotOtherAd_ back to true, and ProcessBannerUpdate
    // changes nothing on screen while that is false.
    if (Remote().GetLongValue(RemoteConfigParameterName::HideBannersOnFullScreenAd) != -1) return;
    doesNotOtherAd_ = false;
    // The banner is taken off the screen but its request stays, so doesShowBanner_ still tells
    // showBannersFromTemp to bring it back.
    if (doesShowBanner_) HideAllBanners();
    onTempShowHideOtherScreenAds.Invoke(doesNotOtherAd_);
}

void AdsController::showBannersFromTemp() {
    if (Remote().GetLongValue(RemoteConfigParameterName::HideBannersOnFullScreenAd) != -1) return;
    doesNotOtherAd_ = true;
    if (doesShowBanner_) {
        // Asking again would do nothing by itself, since doesShowBanner_ and bannerToggled_ are
        // both still true. The withdrawal lets ProcessBannerUpdate flip the toggle to false, and
        // the request 1.9 seconds later flips it back and shows the banner.
        ShowBanner(false);
        RequestBannerAgainAfter(1.9f);
    }
    // The flag is read when the action runs. If another full-screen ad has begun in the meantime,
    // the listeners are told false.
    RunLater(2.3f, [this] { onTempShowHideOtherScreenAds.Invoke(doesNotOtherAd_); });
}

void AdsController::waitAndAdDisplayFalseCheck() {
    // The mark outlives the ad by three seconds. AdmobOpenAppAd reads it through WasDisplayingAd,
    // so a return to the app in that time does not bring up another ad.
    RunLater(3.0f, [this] { adWasDisplaying_ = false; });
}

// ---------------------------------------------------------------- rewarded and app-open

void AdsController::LoadRewarded(AdNetworkType network) {
    memoryState_ = MeasureMemory();
    if ((network & 3) == 0 || memoryState_ == MemoryAdvisor::MemoryState::Critical) return;
    if (objAdmob_ && !objAdmob_->IsRewardLoaded(true) && objAdmob_->IsRewardLoadable())
        objAdmob_->LoadReward();
}

// Unlike ShowInterstitial this does not look at adsEnabled_, so a rewarded ad already loaded can
// still be shown after MakeAdsFree. Memory is judged by the last stored state.
void AdsController::ShowRewardAd(AdsResultCallback callback, bool checkDelay) {
    if (!IsRewardTimeOk(checkDelay) || !sInstance) {
        AdsTrace::Refused("ShowRewardAd", "rewarded", "pacing delay");
        return;
    }
    if (memoryState_ == MemoryAdvisor::MemoryState::Critical || !objAdmob_->IsRewardLoaded(true)) {
        AdsTrace::Refused(
            "ShowRewardAd", "rewarded",
            memoryState_ == MemoryAdvisor::MemoryState::Critical ? "memory critical" : "not loaded");
        if (callback) callback(AdsResult::Failed);
        return;
    }
    // Another full-screen ad was granted and has not ended: the network would refuse this one
    // on screen and the caller would hear nothing. Refused now, with a result.
    if (fullScreenInFlight_ > 0) {
        AdsTrace::Refused("ShowRewardAd", "rewarded", "another full-screen ad");
        if (callback) callback(AdsResult::Failed);
        return;
    }
    AdsTrace::Granted("ShowRewardAd", "rewarded");
    tempHideBanners();
    adWasDisplaying_ = true;
    // Set at the grant and, unlike the interstitial delay, not moved when the ad ends: granted at
    // 200 with a delay of 15, the next one is possible after 215, however long this ad ran.
    rewardLastTime_ = Now() + rewardAdsTime_;
    engine::Ref<AdsController> self(this);
    // Guards the counter alone, so it goes down once even if several results arrive.
    auto inFlight = std::make_shared<bool>(true);
    ++fullScreenInFlight_;
    AdsResultCallback wrapper = [self, callback, inFlight](AdsResult result) {
        if (!self) return;
        if (*inFlight) {
            *inFlight = false;
            --self->fullScreenInFlight_;
        }
        // Skipped is the network's word for an ad that ended without the reward (closed early
        // or failed to show): the bracket closes, the caller hears nothing, as callers expect.
        if (callback && result != AdsResult::Skipped) callback(result);
        self->waitAndAdDisplayFalseCheck();
        self->showBannersFromTemp();
    };
    RunLater(InterstitialSmallDelay, [this, wrapper] { objAdmob_->ShowReward(wrapper); });
}

bool AdsController::IsRewardReady(bool checkDelay) {
    return IsRewardTimeOk(checkDelay) && sInstance && objAdmob_ && objAdmob_->IsRewardLoaded(true);
}

void AdsController::ShowAppOpen() {
    // Mark and delay are set before the memory check, so a refused attempt also pushes the next
    // paced interstitial back.
    adWasDisplaying_ = true;
    interstitialLastTime_ = Now() + interstitialAdsTime_;
    if (memoryState_ != MemoryAdvisor::MemoryState::OK) {
        AdsTrace::Refused("ShowAppOpen", "app-open", "memory not OK");
        // Refused: nothing went on screen, so only the mark has to go, as after a close.
        waitAndAdDisplayFalseCheck();
        return;
    }
    AdsTrace::Granted("ShowAppOpen", "app-open");
    AdsResultCallback handler = AppOpenHandler();
    // No banner is hidden and no ad counted yet: the handler does both once the network reports
    // that the ad is on screen.
    RunLater(InterstitialSmallDelay, [this, handler] { objAdmob_->ShowAppOpen(handler); });
}

// One attempt's bracket: opened when the ad comes on screen, closed however it ends; every
// result restarts the interstitial delay.
AdsResultCallback AdsController::AppOpenHandler() {
    // Here Skipped means the ad has opened. Skipped then Finished raises the count to 1, hides the
    // banners, lowers it to 0 and restores them. Failed without an opening just clears the display
    // mark later, because nothing was hidden or counted.
    engine::Ref<AdsController> self(this);
    auto opened = std::make_shared<bool>(false);
    return [self, opened](AdsResult result) {
        if (!self) return;
        self->interstitialLastTime_ = Now() + self->interstitialAdsTime_;
        if (result == AdsResult::Skipped) {
            if (!*opened) {
                self->tempHideBanners();
                ++self->fullScreenInFlight_;
            }
            *opened = true;
            self->adWasDisplaying_ = true;
            return;
        }
        // Finished (dismissed) or Failed (refused by the network, or failed to present).
        bool wasOpen = *opened;
        *opened = false;
        if (wasOpen) --self->fullScreenInFlight_;
        self->waitAndAdDisplayFalseCheck();
        if (result == AdsResult::Finished || wasOpen) self->showBannersFromTemp();
    };
}

// Checks neither pacing nor memory: AdmobOpenAppAd keeps its own delay, and ShowAppOpen looks at
// the memory state.
bool AdsController::IsAppOpenReady() {
    return adsEnabled_ && objAdmob_->IsAppOpenLoaded();
}

void AdsController::ShowConsentForm() {
    objAdmob_->ShowConsentForm();
}

bool AdsController::IsPrivacyOptionsRequired() const {
    return primary_ads::ConsentInformation::PrivacyOptionsRequirementStatus() ==
           primary_ads::PrivacyOptionsRequirementStatus::Required;
}

// ---------------------------------------------------------------- banners

void AdsController::ShowBanner(bool show) {
    Log::Error(std::string("aaa ShowBanner:") + (show ? "True" : "False"));
    // Counts shows and withdrawals alike; RequestBannerAgainAfter compares the number to notice
    // that someone else has spoken since.
    ++bannerRequestChanges_;
    if (show)
        AdsTrace::Granted("ShowBanner", "banner");
    else
        AdsTrace::Refused("ShowBanner", "banner", "withdrawn");
    // A repeated request keeps its first time. A screen that asks in each frame therefore does not
    // keep pushing back the moment when BannerActivationTime has passed.
    if (!show)
        showBannerRequestTime_ = -1;
    else if (showBannerRequestTime_ <= -1)
        showBannerRequestTime_ = Now();
}

void AdsController::ForcefullyHideBanner() {
    // While extra banners are switched on, the banner stays and the request is left as it was.
    if (showExtraBanner_) return;
    ShowBanner(false);
    HideAllBanners();
}

void AdsController::HideAllBanners() {
    objAdmob_->HideBanner();
}

void AdsController::Update() {
    // Runs first because it recomputes doesShowBanner_ for the renewal test below. After a
    // withdrawal the next pass finds it false, so one expiry leads to one renewal.
    ProcessBannerUpdate();
    // The network can load, resize or drop a banner between frames, so the layout is redone when
    // the height differs from the one it was built with.
    if (ShownBannerHeight() != shownBannerHeight_) UpdateBannerSize();
    if (doesShowBanner_ && Now() > bannerShowTime_) {
        ShowBanner(false);
        RequestBannerAgainAfter(1.1f);
    }
}

// The controller's own short withdrawals (around a full-screen ad, at each renewal) end in a
// new request, unless a screen changed the request meanwhile: a screen's withdrawal in that
// gap holds, and so does its own new request.
void AdsController::RequestBannerAgainAfter(float delay) {
    // Taken after the caller's own ShowBanner(false), which is why that has to come first. If the
    // withdrawal made the count 7 and a screen's call makes it 8, the timer finds 8 instead of 7
    // and asks for nothing.
    const uint64_t change = bannerRequestChanges_;
    RunLater(delay, [this, change] {
        if (bannerRequestChanges_ == change) ShowBanner(true);
    });
}

void AdsController::ProcessBannerUpdate() {
    float now = Now();
    // A request counts only once it has stood longer than BannerActivationTime, so one withdrawn
    // sooner does not reach the network.
    doesShowBanner_ = showBannerRequestTime_ > -1 && now - showBannerRequestTime_ > BannerActivationTime;
    if (doesShowBanner_ == bannerToggled_) {
        // Visibility follows the requests: a banner on screen that no request stands for (one
        // that showed itself as it loaded, or outlived a withdrawal) goes at once.
        if (!doesShowBanner_ && bannerCreated_ && objAdmob_->IsBannerShowing()) HideAllBanners();
        return;
    }
    if (!adsEnabled_) {
        bannerToggled_ = doesShowBanner_;
        HideAllBanners();
        return;
    }
    // Returning without touching bannerToggled_ keeps the change pending, so it is tried again in
    // the next Update until nothing stands in the way.
    if (!IdsAndConstants::IsPrivacyAccepted() || !doesNotOtherAd_ ||
        (!showExtraBanner_ && ReactBanner::IsReactBannerVisible()))
        return;
    if (!doesShowBanner_) {
        bannerToggled_ = false;
        bannerShowTime_ = now + bannerFreq;
        HideAllBanners();
        return;
    }
    UpdateBannerSize();
    bool canShow = memoryState_ != MemoryAdvisor::MemoryState::Critical && objAdmob_->IsBannerLoaded();
    engine::Ref<AdsController> self(this);
    if (bannerPeriority_ == 0) {
        if (canShow) {
            bannerPeriority_ = 1;
            bannerToggled_ = true;
            Log::Error("aaa befShow1");
            objAdmob_->ShowBanner([self](AdsResult r) {
                if (self) self->OnBannerResult(r, true);
            });
        } else {
            // Marked as handled although nothing was loaded, so the next try waits for the renewal
            // in Update, after bannerFreq.
            bannerToggled_ = true;
        }
    } else if (canShow) {
        // Set only when a banner is there. Otherwise the toggle stays false in this branch, and
        // the next frame tries again.
        bannerToggled_ = true;
        objAdmob_->ShowBanner([self](AdsResult r) {
            if (self) self->OnBannerResult(r, false);
        });
    }
    bannerShowTime_ = now + bannerFreq;
}

// firstShow affects the log only; both kinds of show are handled alike.
void AdsController::OnBannerResult(AdsResult result, bool firstShow) {
    if (firstShow) Log::Error(std::string("aaa ") + ToString(result));
    if (result == AdsResult::Finished)
        adWasDisplaying_ = true;
    else
        waitAndAdDisplayFalseCheck();
}

// The room follows the banner actually on screen where it is taller than the height the
// screen's size suggests (the network's banners are at least 50 dp high), and the dark strip
// shows only while a banner is on screen.
void AdsController::UpdateBannerSize() {
    // Stored before SetBannerSize, which reads it to choose the height of the strip. Update
    // compares against the same value.
    shownBannerHeight_ = ShownBannerHeight();
    if (!adsEnabled_) {
        SetBannerSize(0);
        return;
    }
    float h = static_cast<float>(engine::Screen::height()) / dpxRatio_;
    // The steps are in density-independent units: a height of 1920 pixels at ratio 2 is 960 and
    // gives 130, 1280 is 640 and gives 90, 720 is 360 and gives 43.
    float base = h > 720 ? 130.0f : h > 400 ? 90.0f : 43.0f;
    SetBannerSize(std::max(base * ScreenUtils::DpxRatio() / ScreenUtils::ScaleRatio(), shownBannerHeight_));
}

float AdsController::ShownBannerHeight() const {
    // Null while the empty network is in place, and the height is then 0.
    auto* admob = dynamic_cast<AdNetworks::AdmobAdsNetwork*>(objAdmob_.get());
    const AdNetworks::AdmobBannerAd* banner = admob ? admob->smartBannerAd() : nullptr;
    if (!banner || !banner->IsBannerShowing()) return 0;
    // Pixels become layout units: 100 pixels at a scale ratio of 2 are 50 units.
    return banner->adSize.HeightInPixels() / ScreenUtils::ScaleRatio();
}

void AdsController::SetBannerSize(float size) {
    bannerSize_ = size;
    for (auto& c : mainPanel_) {
        engine::RectTransform* panel = c.panel.get();
        if (!panel) continue;
        float s = c.extraSpace + size;
        if (c.isStretchedAnchor) {
            engine::Vector2 sd = panel->sizeDelta();
            // With a centred pivot the bottom edge stays put: for s = 100 the panel gets 100
            // shorter and its centre moves down 50, so the whole room opens at the top.
            panel->SetSizeDelta({sd.x, -s});
            engine::Vector2 ap = panel->anchoredPosition();
            panel->SetAnchoredPosition({ap.x, -s * 0.5f});
        } else {
            // Worked out from the height stored at registration, not the current one, so repeated
            // calls do not add up. A panel of 800 with s = 100 starts 100 below the top and is 700
            // high.
            panel->SetInsetAndSizeFromParentEdge(engine::RectTransform::Edge::Top, s, c.size - s);
        }
    }
    for (auto& strip : bannerPanel_) {
        engine::RectTransform* rt = strip.get();
        if (!rt) continue;
        rt->gameObject()->SetActive(size != 0);
        // No banner on screen yet: the strip keeps its place but takes no height (deactivating
        // it would unregister it).
        const float height = shownBannerHeight_ > 0 ? size : 0.0f;
        engine::Vector2 sd = rt->sizeDelta();
        rt->SetSizeDelta({sd.x, height});
        engine::Vector2 ap = rt->anchoredPosition();
        rt->SetAnchoredPosition({ap.x, -height});
    }
}

void AdsController::removeFromBannerPanelContainer(const BannerPanelContainer& newObj) {
    for (auto it = mainPanel_.begin(); it != mainPanel_.end(); ++it) {
        // Entries are matched by panel alone. An empty reference matches nothing, so a null
        // argument removes no entry.
        if (it->panel && it->panel == newObj.panel) {
            mainPanel_.erase(it);
            return;
        }
    }
}

void AdsController::AddMainPanel(engine::RectTransform* rect, float extraSpace, bool isStretchedAnchor) {
    if (!rect) return;
    // The height at this moment becomes the full size that SetBannerSize subtracts from for panels
    // that are not stretched, so the panel must have its full height when it is added.
    BannerPanelContainer c(rect, extraSpace, rect->rect().height, isStretchedAnchor);
    // Adding a panel again replaces its old entry, which keeps one entry per panel and lets the
    // removal stop at the first match.
    removeFromBannerPanelContainer(c);
    mainPanel_.push_back(c);
    UpdateBannerSize();
}

void AdsController::RemoveMainPanel(engine::RectTransform* rect) {
    // Serves as a search key; the numbers after the panel are not compared.
    removeFromBannerPanelContainer(BannerPanelContainer(rect, 0, 1000, true));
    UpdateBannerSize();
}

void AdsController::AddBannerPanel(engine::RectTransform* rect) {
    // Removed first, so a strip registered twice is still listed once.
    RemoveBannerPanel(rect);
    bannerPanel_.emplace_back(rect);
    UpdateBannerSize();
}

void AdsController::RemoveBannerPanel(engine::RectTransform* rect) {
    // A null argument also clears out entries whose object is gone, because their references
    // compare equal to null.
    std::erase_if(bannerPanel_,
                  [rect](const engine::Ref<engine::RectTransform>& r) { return r.get() == rect; });
    UpdateBannerSize();
}

// ---------------------------------------------------------------- listeners and the switch

void AdsController::AddTempAdListener(TempShowHideScreensOtherAds action) {
    if (!action) return;
    onTempShowHideOtherScreenAds.Add(action);
    // Tells the new listener the current state at once, so one added during a full-screen ad does
    // not wait for the next change. Without a controller other ads count as allowed.
    action(sInstance ? sInstance->doesNotOtherAd_ : true);
}

void AdsController::RemoveTempAdListener(TempShowHideScreensOtherAds action) {
    if (!onTempShowHideOtherScreenAds.empty()) onTempShowHideOtherScreenAds.Remove(action);
}

void AdsController::MakeAdsFree() {
    // Already off means nothing to store, so the call returns without waiting for the disk.
    if (!adsEnabled_) return;
    adsEnabled_ = false;
    IdsAndConstants::SetAdsEnabled(false);
    // This only withdraws the request; the banner leaves the screen in a following Update. The
    // room it took is given back right away by the next call.
    if (bannerToggled_) ShowBanner(false);
    SetBannerSize(0);
    // On the disk before this returns: a purchase is not lost to a crash a moment later.
    if (!engine::Settings::Flush(kStoreFlushSeconds))
        Log::Error("aaa MakeAdsFree: the store did not reach the disk in time");
}

void AdsController::MakeAdsNoFree() {
    // Has no early return, so the setting is written and flushed on each call, even when ads are
    // already on. A failed flush is logged, and ads stay on for this session.
    adsEnabled_ = true;
    IdsAndConstants::SetAdsEnabled(true);
    if (!engine::Settings::Flush(kStoreFlushSeconds))
        Log::Error("aaa MakeAdsNoFree: the store did not reach the disk in time");
    if (bannerToggled_) ShowBanner(true);
}

}  // namespace Tarnwick::Ads

/*
 * Simulates an ad SDK in-process: ad loads, shows, banners, consent and initialisation are
 * answered from a configuration instead of a network. Public calls take mutex_, change state and
 * queue their outcome in pending_, keyed by due time. InputFrame drains what is due: the apply
 * half of an entry changes state under the lock, the deliver half runs user callbacks after it is
 * released. showing_ holds the one ad, form or banner page covering the screen, and SyncPause
 * mirrors it into the application's pause state. Helpers that touch shared state without locking,
 * such as Schedule and those ending in Locked, expect the caller to hold mutex_.
 */
#include "platform/primary_ads/Sandbox.h"

#include <algorithm>
#include <filesystem>

#include "platform/engine/Application.h"
#include "platform/engine/GameData.h"
#include "platform/engine/Guarded.h"
#include "platform/engine/InstallSystem.h"
#include "platform/engine/Log.h"
#include "platform/engine/MainThread.h"
#include "platform/engine/ResetRegistry.h"
#include "platform/engine/RunConfig.h"
#include "platform/engine/Time.h"
#include "platform/engine/api/CurrentWorld.h"
#include "platform/primary_ads/ConsentStore.h"
#include "platform/primary_ads/ScreenMetrics.h"

namespace primary_ads {

namespace {

// Domain of the errors the sandbox raises itself, such as an empty unit id or a second show.
// Errors configured for a unit carry their own domain instead.
const char* const kDomain = "com.google.android.gms.ads";
const char* const kAdapterClassName = "primary_ads.SandboxAdapter";
// How long a frame waits for the worker to run a batch before going on without it.
constexpr std::chrono::milliseconds kWorkerPatience{2000};

// Guards the path override, which is static and can be set before a Sandbox exists, so the
// instance's mutex_ cannot cover it.
std::mutex gPathMutex;
std::string gConfigPath;
// The bool exists so that the registration runs during static initialisation. A registry reset
// then clears the override, and a path set earlier does not carry over.
const bool gPathReset = engine::ResetRegistry::Add([] {
    std::lock_guard lock(gPathMutex);
    gConfigPath.clear();
});

// Maps the full-screen formats to their overlay kinds; Banner, and a value outside the enum, fall
// through to the last return.
AdOverlay::Kind KindOf(AdFormat format) {
    switch (format) {
        case AdFormat::Interstitial:
            return AdOverlay::Kind::Interstitial;
        case AdFormat::Rewarded:
            return AdOverlay::Kind::Rewarded;
        case AdFormat::AppOpen:
            return AdOverlay::Kind::AppOpen;
        case AdFormat::Banner:
            break;
    }
    return AdOverlay::Kind::Banner;
}

// A seed per unit, so that one unit's fill sequence does not depend on requests for others.
uint32_t UnitSeed(uint32_t seed, const std::string& adUnitId) {
    // This is the 32-bit FNV-1a hash, with the multiplication wrapping modulo 2^32. Spelling it
    // out keeps seeds the same on each platform, which std::hash does not promise. Reading bytes
    // as unsigned char matters too: a signed char above 127 would sign-extend and change the hash.
    uint32_t h = 2166136261u;
    for (unsigned char c : adUnitId) h = (h ^ c) * 16777619u;
    return seed ^ h;
}

// An empty path means the built-in settings. A file that fails with SandboxConfigError is logged
// and replaced by the same settings, so a bad configuration does not stop the first ad call; other
// exceptions pass through.
SandboxConfig ReadConfig(const std::string& path) {
    if (path.empty()) return SandboxConfig{};
    try {
        return SandboxConfig::Load(path);
    } catch (const SandboxConfigError& e) {
        engine::Log::Error(std::string("primary_ads: ") + e.what() + "; using the built-in sandbox settings");
        return SandboxConfig{};
    }
}

}  // namespace

// ---- access and configuration ----

void InstallSystems(engine::World& world) {
    engine::InstallSystem<Sandbox>(world);
}

// Opens the sandbox on first use, so configuration and remembered consent are read when ads or
// consent are first touched, not when the system is installed.
Sandbox& Sandbox::Get() {
    Sandbox& sandbox = engine::CurrentWorld::System<Sandbox>();
    sandbox.Open();
    return sandbox;
}

// Looks without opening: null when there is no world, no sandbox in it, or nobody has opened it
// yet. Callers must handle null.
Sandbox* Sandbox::Find() {
    if (!engine::CurrentWorld::Exists()) return nullptr;
    Sandbox* sandbox = engine::CurrentWorld::FindSystem<Sandbox>();
    return sandbox && sandbox->opened_ ? sandbox : nullptr;
}

// Load is called for its exception alone; its result is dropped, and when it throws the previous
// path stays in place. An empty path removes the override. A sandbox that is already open keeps
// its settings, because Open reads the path once.
void Sandbox::SetConfigPath(std::string path) {
    if (!path.empty()) SandboxConfig::Load(path);  // a broken file is refused here, loudly
    std::lock_guard lock(gPathMutex);
    gConfigPath = std::move(path);
}

// The first source that is set wins: the override, then the run configuration, then the default
// file if it exists. An empty result makes ReadConfig use the built-in settings.
std::string Sandbox::ConfigPath() {
    {
        std::lock_guard lock(gPathMutex);
        if (!gConfigPath.empty()) return gConfigPath;
    }
    if (const engine::RunConfig* run = engine::CurrentWorld::Config(); run && !run->adsSandbox.empty())
        return run->adsSandbox;
    // The error_code overload makes a file system error count as a missing file instead of
    // throwing.
    std::error_code ec;
    std::string fallback = DefaultConfigPath();
    return std::filesystem::exists(fallback, ec) ? fallback : std::string();
}

std::string Sandbox::DefaultConfigPath() {
    return engine::GameData::ConfigFile("ads-sandbox.json");
}

Sandbox::Sandbox() = default;

// Both reads finish before the lock is taken, so file access does not happen under mutex_. opened_
// is set last, since InputFrame and Find treat it as the sign that configuration and consent are
// in place.
void Sandbox::Open() {
    if (opened_) return;
    SandboxConfig config = ReadConfig(ConfigPath());
    ConsentStore::Values stored = ConsentStore::Read();
    std::lock_guard lock(mutex_);
    config_ = std::move(config);
    consent_ = stored.consent;
    privacyOptions_ = stored.privacyOptions;
    opened_ = true;
}

Sandbox::~Sandbox() = default;

// Dropping the generators restarts each unit's fill sequence from the new seed. Queued events keep
// the values they captured, while an overlay already on screen follows the new reward and viewer
// times, because those are read from config_ each time.
void Sandbox::Configure(SandboxConfig config) {
    std::lock_guard lock(mutex_);
    config_ = std::move(config);
    fillGenerators_.clear();
}

SandboxConfig Sandbox::config() const {
    std::lock_guard lock(mutex_);
    return config_;
}

// ---- scheduling and delivery ----

double Sandbox::Now() const {
    return engine::Time::realtimeSinceStartupAsDouble();
}

// Needs mutex_ held. The sequence number breaks ties, so events due at the same moment keep their
// scheduling order: two queued at 10.0 get keys (10.0, 7) and (10.0, 8). A negative delay counts
// as zero. Either function may be empty; InputFrame skips it.
void Sandbox::Schedule(double delay, std::function<void()> apply, std::function<void()> deliver) {
    double due = Now() + std::max(0.0, delay);
    pending_.emplace(std::make_pair(due, sequence_++), Pending{std::move(apply), std::move(deliver)});
}

// The queue holds the ad weakly, so a waiting event does not keep it alive. The destroyed check
// happens at delivery, so a handler that destroys the ad also silences its later events in the
// same batch. The locked pointer keeps the ad alive while its handlers run.
void Sandbox::ScheduleAdEvent(const std::shared_ptr<FullScreenAd>& ad,
                              std::function<void(FullScreenAd&)> raise) {
    std::weak_ptr<FullScreenAd> weak = ad;
    Schedule(0, {}, [weak, raise = std::move(raise)] {
        auto target = weak.lock();
        if (target && !target->isDestroyed()) raise(*target);
    });
}

void Sandbox::ScheduleBannerEvent(const std::shared_ptr<BannerState>& banner,
                                  std::function<void(BannerState&)> raise) {
    std::weak_ptr<BannerState> weak = banner;
    Schedule(0, {}, [weak, raise = std::move(raise)] {
        auto target = weak.lock();
        if (target && !target->destroyed) raise(*target);
    });
}

// Advances the sandbox by one step. The reward check comes before the viewer, so a reward and a
// close reached in the same step are queued in that order.
void Sandbox::InputFrame() {
    if (!opened_) return;
    EventWorker::Batch batch;
    {
        std::lock_guard lock(mutex_);
        double now = Now();
        GrantRewardIfDue(now);
        if (viewerActiveLocked()) RunViewer(now);
        // An apply step may schedule follow-up events (a loaded banner's impression); those due
        // now join this batch after the events already due.
        while (!pending_.empty() && pending_.begin()->first.first <= now) {
            // The entry leaves the map before its apply step runs, because that step may insert
            // new entries. Its deliver half joins the batch before any follow-up event is taken,
            // so a banner's loaded event precedes its impression.
            auto node = pending_.extract(pending_.begin());
            if (node.mapped().apply) node.mapped().apply();
            if (node.mapped().deliver) batch.push_back(std::move(node.mapped().deliver));
        }
    }
    // Pausing comes before delivery, so handlers already find the pause state matching the screen.
    // Both calls take mutex_ themselves and must stay outside the block above.
    SyncPause();
    Deliver(std::move(batch));
}

// Call it without mutex_ held. pausedForOverlay_ is touched only past the main-thread check and so
// needs no lock; comparing against it means SetPaused is called on changes alone. A show from a
// worker thread takes effect on the pause at the next InputFrame.
void Sandbox::SyncPause() {
    if (!engine::MainThread::IsMainThread()) return;  // the next input step catches up
    bool up;
    {
        std::lock_guard lock(mutex_);
        up = showing_.has_value();
    }
    if (up == pausedForOverlay_) return;
    pausedForOverlay_ = up;
    engine::Application::SetPaused(engine::Application::PauseCause::FullScreen, up);
}

// Must run without mutex_: handlers may call back into the sandbox, and on the worker path this
// thread waits for them, so holding the lock would block both. The thread choice is read once per
// batch; a handler that switches it affects the next one.
void Sandbox::Deliver(EventWorker::Batch batch) {
    if (batch.empty()) return;
    bool onMain;
    {
        std::lock_guard lock(mutex_);
        onMain = raiseOnMainThread_ || !config_.eventsOnWorkerThread;
    }
    if (!onMain) {
        // The warning text states the 2 s of kWorkerPatience literally, so the two must change
        // together.
        if (!worker_.Run(std::move(batch), kWorkerPatience))
            engine::Log::Warning("primary_ads: ad event handlers still running after 2 s; the frame goes on");
        return;
    }
    for (auto& event : batch) {
        engine::Guarded("primary_ads ad event handler", event);
    }
}

// ---- initialisation and the event thread switch ----

void Sandbox::Initialize(std::function<void(InitializationStatus)> done) {
    std::lock_guard lock(mutex_);
    if (initState_ == InitState::Done) {
        InitializationStatus status = initStatus_;
        Schedule(0, {}, [done = std::move(done), status] {
            if (done) done(status);
        });
        return;
    }
    initWaiters_.push_back(std::move(done));
    if (initState_ == InitState::Running) return;
    initState_ = InitState::Running;
    // These shared objects carry the waiters and status from the apply step, which runs under the
    // lock, to the deliver step, which runs without it and so must not read members. The status is
    // built from the configuration of the first call.
    auto waiters = std::make_shared<std::vector<std::function<void(InitializationStatus)>>>();
    auto status = std::make_shared<InitializationStatus>(config_.initialization.adapters);
    Schedule(
        config_.initialization.latency,
        [this, waiters, status] {
            initState_ = InitState::Done;
            initStatus_ = *status;
            *waiters = std::move(initWaiters_);
            initWaiters_.clear();
        },
        [waiters, status] {
            for (auto& w : *waiters)
                if (w) w(*status);
        });
}

bool Sandbox::raiseEventsOnMainThread() const {
    std::lock_guard lock(mutex_);
    return raiseOnMainThread_;
}

void Sandbox::SetRaiseEventsOnMainThread(bool value) {
    std::lock_guard lock(mutex_);
    raiseOnMainThread_ = value;
}

// ---- consent ----

void Sandbox::SaveConsent() {
    ConsentStore::Write({consent_, privacyOptions_});
}

void Sandbox::UpdateConsent(const ConsentRequestParameters& request,
                            ConsentInformation::UpdateCallback callback) {
    std::lock_guard lock(mutex_);
    // The settings are copied, so a Configure during the latency does not alter an update already
    // under way.
    const SandboxConfig::Consent c = config_.consent;
    std::optional<FormError> error;
    if (c.updateError) error = FormError(c.updateError->code, c.updateError->message);
    Schedule(
        c.updateLatency,
        [this, c, failed = error.has_value()] {
            // A failed update leaves both statuses and the stored record as they were. On success,
            // Obtained survives while consent is still required, but a not-required answer
            // replaces even Obtained.
            if (failed) return;
            if (!c.required)
                consent_ = ConsentStatus::NotRequired;
            else if (consent_ != ConsentStatus::Obtained)
                consent_ = ConsentStatus::Required;
            privacyOptions_ = c.privacyOptionsRequired ? PrivacyOptionsRequirementStatus::Required
                                                       : PrivacyOptionsRequirementStatus::NotRequired;
            SaveConsent();
        },
        [callback = std::move(callback), error] {
            if (callback) callback(error);
        });
}

ConsentStatus Sandbox::consentStatus() const {
    std::lock_guard lock(mutex_);
    return consent_;
}

PrivacyOptionsRequirementStatus Sandbox::privacyOptionsStatus() const {
    std::lock_guard lock(mutex_);
    return privacyOptions_;
}

void Sandbox::ResetConsent() {
    std::lock_guard lock(mutex_);
    consent_ = ConsentStatus::Unknown;
    privacyOptions_ = PrivacyOptionsRequirementStatus::Unknown;
    ConsentStore::Erase();
}

void Sandbox::ShowConsentForm(ConsentForm::DismissedCallback callback) {
    {
        std::lock_guard lock(mutex_);
        // Nothing to ask: dismissed at once without an error.
        ShowFormLocked(AdOverlay::Kind::ConsentForm, "Consent form", consent_ == ConsentStatus::Required,
                       std::nullopt, std::move(callback));
    }
    SyncPause();
}

void Sandbox::ShowPrivacyOptionsForm(ConsentForm::DismissedCallback callback) {
    {
        std::lock_guard lock(mutex_);
        ShowFormLocked(AdOverlay::Kind::PrivacyOptionsForm, "Privacy options",
                       privacyOptions_ == PrivacyOptionsRequirementStatus::Required,
                       FormError(3, "Privacy options form is not required."), std::move(callback));
    }
    SyncPause();
}

// A consent or privacy form: answered at once (with `whenNotRequired`) when it is not needed,
// with the configured error, or when something else is on screen; otherwise put on screen.
void Sandbox::ShowFormLocked(AdOverlay::Kind kind, const char* label, bool required,
                             std::optional<FormError> whenNotRequired,
                             ConsentForm::DismissedCallback callback) {
    // Queues the answer instead of calling back inside the show call. It moves the callback away,
    // so it can be used once, which holds because each use returns.
    auto answer = [this, &callback](std::optional<FormError> error) {
        Schedule(0, {}, [callback = std::move(callback), error] {
            if (callback) callback(error);
        });
    };
    // The order of checks decides the answer: a form that is not needed reports that even while an
    // ad is on screen, and a configured form error wins over the busy error.
    if (!required) return answer(whenNotRequired);
    const auto& c = config_.consent;
    if (c.formOutcome == SandboxConfig::Consent::FormOutcome::Error)
        return answer(FormError(c.formError.code, c.formError.message));
    if (showing_) return answer(FormError(3, "Another form or full-screen ad is on screen."));
    Showing s;
    s.id = nextOverlayId_++;
    s.kind = kind;
    s.label = label;
    s.shownAt = Now();
    // The callback waits here until CloseLocked queues it.
    s.formDone = std::move(callback);
    showing_ = std::move(s);
}

// ---- fill ----

bool Sandbox::Fills(const std::string& adUnitId, const SandboxConfig::Unit& unit) {
    switch (unit.fill) {
        case SandboxConfig::Unit::Fill::Always:
            return true;
        case SandboxConfig::Unit::Fill::Never:
            return false;
        case SandboxConfig::Unit::Fill::Rate:
            break;
    }
    auto it = fillGenerators_.find(adUnitId);
    if (it == fillGenerators_.end())
        it = fillGenerators_.emplace(adUnitId, std::mt19937(UnitSeed(config_.seed, adUnitId))).first;
    // mt19937's output is fixed by the standard (its distributions are not): same seed, same fills.
    double draw = static_cast<double>(it->second()) / 4294967296.0;
    return draw < unit.fillRate;
}

ResponseInfo Sandbox::NewResponse(const std::string& adUnitId) {
    return ResponseInfo("sandbox-" + std::to_string(nextResponseId_++), kAdapterClassName, adUnitId);
}

std::string Sandbox::LabelFor(const SandboxConfig::Unit& unit, AdOverlay::Kind kind) const {
    if (!unit.label.empty()) return unit.label;
    return std::string("Sandbox ") + ToString(kind);
}

// ---- full-screen formats ----

void Sandbox::LoadFullScreen(AdFormat format, const std::string& adUnitId, FullScreenAd::Factory make,
                             FullScreenAd::Completion done) {
    std::lock_guard lock(mutex_);
    const SandboxConfig::Unit& unit = config_.UnitFor(adUnitId);
    ResponseInfo response = NewResponse(adUnitId);
    std::optional<LoadAdError> error;
    std::shared_ptr<FullScreenAd> ad;
    if (adUnitId.empty())
        error = LoadAdError(AdError(1, "Invalid request: the ad unit id is empty.", kDomain), response);
    else if (!Fills(adUnitId, unit))
        error = LoadAdError(AdError(unit.error.code, unit.error.message, unit.error.domain), response);
    else
        ad = make(adUnitId, response, unit.reward);
    Schedule(unit.latency, {}, [ad, error, done = std::move(done)] {
        if (done) done(ad, error);
    });
}

void Sandbox::ShowFullScreen(std::shared_ptr<FullScreenAd> ad, std::function<void(Reward)> onReward) {
    {
        std::lock_guard lock(mutex_);
        ShowFullScreenLocked(std::move(ad), std::move(onReward));
    }
    SyncPause();
}

void Sandbox::ShowFullScreenLocked(std::shared_ptr<FullScreenAd> ad, std::function<void(Reward)> onReward) {
    // A null or destroyed ad is ignored without an event, in keeping with the rule that a
    // destroyed ad raises nothing.
    if (!ad || ad->isDestroyed()) return;
    auto fail = [&](AdError error) {
        ScheduleAdEvent(ad, [error](FullScreenAd& a) { a.OnAdFullScreenContentFailed.Invoke(error); });
    };
    // The exchange marks the ad as used before the other checks, so a show that then fails also
    // spends it. Being atomic, it lets one of two competing shows through.
    if (ad->used_.exchange(true)) return fail(AdError(1, "The ad has already been shown.", kDomain));
    if (showing_) return fail(AdError(0, "Another full-screen ad or form is on screen.", kDomain));
    const SandboxConfig::Unit& unit = config_.UnitFor(ad->GetAdUnitID());
    if (unit.showError)
        return fail(AdError(unit.showError->code, unit.showError->message, unit.showError->domain));
    if (engine::Application::isPaused(engine::Application::PauseCause::Background))
        return fail(AdError(3, "The app must be in the foreground to show the ad.", kDomain));

    Showing s;
    s.id = nextOverlayId_++;
    s.kind = KindOf(ad->format());
    s.adUnitId = ad->GetAdUnitID();
    s.label = LabelFor(unit, s.kind);
    s.shownAt = Now();
    s.reward = unit.reward;
    s.ad = ad;
    s.onReward = std::move(onReward);
    showing_ = std::move(s);

    // The paid value is fixed at show time. The three events are queued as opened, impression,
    // paid, and the sequence number keeps that order.
    AdValue value = config_.PaidValue(ad->format());
    ScheduleAdEvent(ad, [](FullScreenAd& a) { a.OnAdFullScreenContentOpened.Invoke(); });
    ScheduleAdEvent(ad, [](FullScreenAd& a) { a.OnAdImpressionRecorded.Invoke(); });
    ScheduleAdEvent(ad, [value](FullScreenAd& a) { a.OnAdPaid.Invoke(value); });
}

// Called on each step and again when closing; the rewarded flag makes the grant happen once. With
// a reward time of 5 s and a show at 12.0, it is due from 17.0. The event copies the reward and
// callback, so it outlives the overlay, but it is dropped if the ad is destroyed first.
void Sandbox::GrantRewardIfDue(double now) {
    if (!showing_ || showing_->kind != AdOverlay::Kind::Rewarded || showing_->rewarded) return;
    if (now - showing_->shownAt < config_.rewardAfterSeconds) return;
    showing_->rewarded = true;
    std::weak_ptr<FullScreenAd> weak = showing_->ad;
    Schedule(0, {}, [weak, reward = showing_->reward, onReward = showing_->onReward] {
        auto ad = weak.lock();
        if (ad && !ad->isDestroyed() && onReward) onReward(reward);
    });
}

// ---- banners ----

void Sandbox::AddBanner(const std::shared_ptr<BannerState>& banner) {
    std::lock_guard lock(mutex_);
    // Banners and full-screen overlays draw ids from one counter, so an id passed to Click or
    // Close names a single overlay.
    banner->id = nextOverlayId_++;
    // The list holds weak pointers, so banners released by their owners are swept out here.
    banners_.erase(std::remove_if(banners_.begin(), banners_.end(), [](auto& w) { return w.expired(); }),
                   banners_.end());
    banners_.push_back(banner);
}

void Sandbox::LoadBanner(const std::shared_ptr<BannerState>& banner) {
    std::lock_guard lock(mutex_);
    if (banner->destroyed) return;
    const SandboxConfig::Unit& unit = config_.UnitFor(banner->adUnitId);
    ResponseInfo response = NewResponse(banner->adUnitId);
    std::weak_ptr<BannerState> weak = banner;
    std::optional<LoadAdError> error;
    if (banner->adUnitId.empty())
        error = LoadAdError(AdError(1, "Invalid request: the ad unit id is empty.", kDomain), response);
    else if (!Fills(banner->adUnitId, unit))
        error = LoadAdError(AdError(unit.error.code, unit.error.message, unit.error.domain), response);
    if (error) {
        // A failed refresh leaves the previous ad (if any) on screen, as the SDK does.
        Schedule(unit.latency, {}, [weak, error = *error] {
            auto b = weak.lock();
            if (b && !b->destroyed) b->OnBannerAdLoadFailed.Invoke(error);
        });
        return;
    }
    // State changes in the apply step, just before the loaded event, so the handler already sees
    // the new response. A new ad clears impressed and clickedByViewer: each successful load can
    // earn another impression and another scripted click.
    Schedule(
        unit.latency,
        [this, weak, response] {
            auto b = weak.lock();
            if (!b || b->destroyed) return;
            b->loaded = true;
            b->impressed = false;
            b->clickedByViewer = false;
            b->response = response;
            b->onScreenSince = Now();
            RecordBannerImpressionIfDue(b);
        },
        [weak] {
            auto b = weak.lock();
            if (b && !b->destroyed) b->OnBannerAdLoaded.Invoke();
        });
}

// Called when an ad loads and when a banner becomes visible, so whichever happens last records the
// impression. Hiding and showing the same ad again does not record another.
void Sandbox::RecordBannerImpressionIfDue(const std::shared_ptr<BannerState>& banner) {
    if (!banner->loaded || !banner->visible || banner->impressed || banner->destroyed) return;
    banner->impressed = true;
    AdValue value = config_.PaidValue(AdFormat::Banner);
    ScheduleBannerEvent(banner, [](BannerState& b) { b.OnAdImpressionRecorded.Invoke(); });
    ScheduleBannerEvent(banner, [value](BannerState& b) { b.OnAdPaid.Invoke(value); });
}

void Sandbox::SetBannerVisible(const std::shared_ptr<BannerState>& banner, bool visible) {
    std::lock_guard lock(mutex_);
    // Setting the same visibility again returns early, so it does not restart the time on screen
    // that drives the viewer's banner click.
    if (banner->destroyed || banner->visible == visible) return;
    banner->visible = visible;
    if (visible) {
        banner->onScreenSince = Now();
        RecordBannerImpressionIfDue(banner);
    }
}

void Sandbox::DestroyBanner(const std::shared_ptr<BannerState>& banner) {
    {
        std::lock_guard lock(mutex_);
        if (banner->destroyed) return;
        banner->destroyed = true;
        banner->visible = false;
        banner->loaded = false;
        // Its opened content goes with it, silently.
        if (showing_ && showing_->kind == AdOverlay::Kind::BannerContent && showing_->banner.lock() == banner)
            showing_.reset();
    }
    SyncPause();
}

void Sandbox::PlaceBanner(const std::shared_ptr<BannerState>& banner, std::optional<AdPosition> position,
                          int x, int y) {
    std::lock_guard lock(mutex_);
    banner->position = position;
    banner->x = x;
    banner->y = y;
}

// Returns a copy made under the lock, because a finished load replaces the response.
ResponseInfo Sandbox::BannerResponse(const BannerState& banner) const {
    std::lock_guard lock(mutex_);
    return banner.response;
}

// Without a position the banner's own x and y are used. y grows downwards: a 320 by 50 banner at
// Bottom on a 1080 by 1920 screen starts at x 380, y 1870. A banner wider than the screen gets a
// negative centred x and overhangs both sides equally. Takes no lock, as VisibleBanners calls it
// with mutex_ held.
engine::Rect Sandbox::BannerRect(const BannerState& banner) const {
    ScreenMetrics screen = CurrentScreen();
    float w = banner.size.WidthInPixels(), h = banner.size.HeightInPixels();
    float W = static_cast<float>(screen.width), H = static_cast<float>(screen.height);
    if (!banner.position) return {static_cast<float>(banner.x), static_cast<float>(banner.y), w, h};
    float cx = (W - w) / 2, right = W - w, bottom = H - h;
    switch (*banner.position) {
        case AdPosition::Top:
            return {cx, 0, w, h};
        case AdPosition::Bottom:
            return {cx, bottom, w, h};
        case AdPosition::TopLeft:
            return {0, 0, w, h};
        case AdPosition::TopRight:
            return {right, 0, w, h};
        case AdPosition::BottomLeft:
            return {0, bottom, w, h};
        case AdPosition::BottomRight:
            return {right, bottom, w, h};
        case AdPosition::Center:
            return {cx, (H - h) / 2, w, h};
    }
    return {cx, 0, w, h};
}

// ---- the window layer's view ----

double Sandbox::CloseAfter(const Showing& s) const {
    const auto& v = config_.viewer;
    switch (s.kind) {
        case AdOverlay::Kind::Interstitial:
            return v.interstitialSeconds;
        case AdOverlay::Kind::AppOpen:
            return v.appOpenSeconds;
        case AdOverlay::Kind::Rewarded:
            return v.rewardedWatchToEnd ? std::max(v.rewardedSeconds, config_.rewardAfterSeconds)
                                        : v.rewardedQuitSeconds;
        case AdOverlay::Kind::BannerContent:
            return v.bannerContentSeconds;
        case AdOverlay::Kind::ConsentForm:
        case AdOverlay::Kind::PrivacyOptionsForm:
            return v.formSeconds;
        case AdOverlay::Kind::Banner:
            break;
    }
    return 0;
}

AdOverlay Sandbox::OverlayOf(const Showing& s, double now) const {
    ScreenMetrics screen = CurrentScreen();
    AdOverlay o;
    o.id = s.id;
    o.kind = s.kind;
    o.adUnitId = s.adUnitId;
    o.rect = {0, 0, static_cast<float>(screen.width), static_cast<float>(screen.height)};
    o.label = s.label;
    o.secondsShown = now - s.shownAt;
    if (s.kind == AdOverlay::Kind::Rewarded) {
        // Shown for 3.5 s with a reward time of 5 s, the ad has 1.5 s left. Once the reward is
        // granted it stays closable, even if the reward time is raised later. Close does not check
        // this flag; closing early simply forgoes the reward.
        o.secondsUntilClosable = std::max(0.0, config_.rewardAfterSeconds - o.secondsShown);
        o.closable = s.rewarded || o.secondsUntilClosable <= 0;
        o.rewardEarned = s.rewarded;
    }
    return o;
}

std::optional<AdOverlay> Sandbox::FullScreenOverlay() const {
    std::lock_guard lock(mutex_);
    if (!showing_) return std::nullopt;
    return OverlayOf(*showing_, Now());
}

// Returns copies for drawing. Banners beneath a full-screen overlay are still listed, though
// ClickLocked refuses clicks on them.
std::vector<AdOverlay> Sandbox::VisibleBanners() const {
    std::lock_guard lock(mutex_);
    std::vector<AdOverlay> out;
    double now = Now();
    for (auto& weak : banners_) {
        auto b = weak.lock();
        if (!b || b->destroyed || !b->visible || !b->loaded) continue;
        AdOverlay o;
        o.id = b->id;
        o.kind = AdOverlay::Kind::Banner;
        o.adUnitId = b->adUnitId;
        o.rect = BannerRect(*b);
        o.label = LabelFor(config_.UnitFor(b->adUnitId), AdOverlay::Kind::Banner);
        o.secondsShown = now - b->onScreenSince;
        out.push_back(std::move(o));
    }
    return out;
}

void Sandbox::Close(uint64_t overlayId) {
    {
        std::lock_guard lock(mutex_);
        CloseLocked(overlayId);
    }
    SyncPause();
}

void Sandbox::Click(uint64_t overlayId) {
    {
        std::lock_guard lock(mutex_);
        ClickLocked(overlayId);
    }
    SyncPause();
}

void Sandbox::CloseLocked(uint64_t overlayId) {
    // An id that no longer matches is ignored, so a close based on an older snapshot cannot
    // dismiss a newer overlay.
    if (!showing_ || showing_->id != overlayId) return;
    // A close in the frame that reaches the reward time still counts as watched.
    GrantRewardIfDue(Now());
    Showing s = std::move(*showing_);
    // The move alone would leave showing_ engaged with an emptied value, so the reset is what
    // frees the screen.
    showing_.reset();
    switch (s.kind) {
        case AdOverlay::Kind::Interstitial:
        case AdOverlay::Kind::Rewarded:
        case AdOverlay::Kind::AppOpen:
            ScheduleAdEvent(s.ad, [](FullScreenAd& a) { a.OnAdFullScreenContentClosed.Invoke(); });
            break;
        case AdOverlay::Kind::BannerContent:
            if (auto b = s.banner.lock())
                ScheduleBannerEvent(b, [](BannerState& x) { x.OnAdFullScreenContentClosed.Invoke(); });
            break;
        case AdOverlay::Kind::ConsentForm: {
            bool obtained = config_.consent.formOutcome == SandboxConfig::Consent::FormOutcome::Obtained;
            // The status is changed and saved in the apply step, so the dismissal callback already
            // reads Obtained. With another outcome the status stays as it was and the callback
            // still hears no error.
            Schedule(
                0,
                [this, obtained] {
                    if (!obtained) return;
                    consent_ = ConsentStatus::Obtained;
                    SaveConsent();
                },
                [done = std::move(s.formDone)] {
                    if (done) done(std::nullopt);
                });
            break;
        }
        case AdOverlay::Kind::PrivacyOptionsForm:
            Schedule(0, {}, [done = std::move(s.formDone)] {
                if (done) done(std::nullopt);
            });
            break;
        case AdOverlay::Kind::Banner:
            break;
    }
}

// A click on a full-screen ad only reports an event. A click on a banner also opens the advertiser
// page as a new overlay with its own id, which must be closed before anything else can be shown.
void Sandbox::ClickLocked(uint64_t overlayId) {
    if (showing_ && showing_->id == overlayId) {
        bool isAd = showing_->kind == AdOverlay::Kind::Interstitial ||
                    showing_->kind == AdOverlay::Kind::Rewarded || showing_->kind == AdOverlay::Kind::AppOpen;
        // One click per ad counts, as the SDK reports it.
        if (!isAd || showing_->clicked) return;
        showing_->clicked = true;
        ScheduleAdEvent(showing_->ad, [](FullScreenAd& a) { a.OnAdClicked.Invoke(); });
        return;
    }
    if (showing_) return;  // banners under a full-screen overlay cannot be reached
    for (auto& weak : banners_) {
        auto b = weak.lock();
        if (!b || b->id != overlayId) continue;
        if (b->destroyed || !b->visible || !b->loaded) return;
        ScheduleBannerEvent(b, [](BannerState& x) { x.OnAdClicked.Invoke(); });
        ScheduleBannerEvent(b, [](BannerState& x) { x.OnAdFullScreenContentOpened.Invoke(); });
        Showing s;
        s.id = nextOverlayId_++;
        s.kind = AdOverlay::Kind::BannerContent;
        s.adUnitId = b->adUnitId;
        s.label = "Advertiser page";
        s.shownAt = Now();
        s.banner = b;
        showing_ = std::move(s);
        return;
    }
}

// ---- the scripted viewer ----

bool Sandbox::viewerActive() const {
    std::lock_guard lock(mutex_);
    return viewerActiveLocked();
}

bool Sandbox::viewerActiveLocked() const {
    // An explicit setting wins; without one the viewer acts in headless runs, where nobody can
    // close an overlay by hand.
    return config_.viewer.enabled.value_or(engine::Application::isHeadless());
}

void Sandbox::RunViewer(double now) {
    const auto& v = config_.viewer;
    if (showing_) {
        double elapsed = now - showing_->shownAt;
        // This is reached on each step after the click time, and the clicked flag keeps it to one
        // event. Clicking does not clear showing_, so the next line can still read it.
        if (v.clickFullScreenAfter && elapsed >= *v.clickFullScreenAfter) ClickLocked(showing_->id);
        if (elapsed >= CloseAfter(*showing_)) CloseLocked(showing_->id);
        return;
    }
    if (!v.clickBannersAfter) return;
    for (auto& weak : banners_) {
        auto b = weak.lock();
        if (!b || b->destroyed || !b->visible || !b->loaded || b->clickedByViewer) continue;
        if (now - b->onScreenSince < *v.clickBannersAfter) continue;
        // Set before the click so that the same ad is not clicked again once its page closes; the
        // next successful load clears it.
        b->clickedByViewer = true;
        ClickLocked(b->id);
        return;  // its content now covers the screen
    }
}

}  // namespace primary_ads

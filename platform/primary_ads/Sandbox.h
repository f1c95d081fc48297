#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/System.h"
#include "platform/primary_ads/AdOverlay.h"
#include "platform/primary_ads/BannerState.h"
#include "platform/primary_ads/ConsentForm.h"
#include "platform/primary_ads/ConsentInformation.h"
#include "platform/primary_ads/EventWorker.h"
#include "platform/primary_ads/FullScreenAd.h"
#include "platform/primary_ads/InitializationStatus.h"
#include "platform/primary_ads/SandboxConfig.h"

namespace engine {
class World;
}  // namespace engine

namespace primary_ads {

// The sandbox ad network behind the SDK surface: one per world, an engine System installed with
// the world. It opens (reads ConfigPath() and the stored consent) on the first Get(), because a
// run or a test chooses the configuration file and the data folder after the world is made;
// until then it has nothing to deliver or draw. Every SDK result is an event due at a real time (request time
// + latency); the system fires the due ones each frame at the input step, before Update. Events run on the
// SDK's worker thread (the frame waits for them) unless the game switched main-loop events on
// or the configuration keeps them on the main loop. State changes an event reports (an ad
// loaded, consent obtained) are made on the main loop just before the batch is delivered.
//
// The window layer reads FullScreenOverlay() and VisibleBanners() to draw the ads and calls
// Close/Click; headless, a scripted viewer does that by itself. As on a phone, where a
// full-screen ad is another activity, the application is paused (PauseCause::FullScreen) from
// the moment a full-screen ad, a banner's opened content or a consent form goes on screen until
// it is closed: the game clock stands still and behaviours hear OnApplicationPause.
class Sandbox final : public engine::System {
public:
    // The current world's sandbox, opened on first use.
    static Sandbox& Get();
    // Null when there is no world or the sandbox has not been opened yet.
    static Sandbox* Find();

    // The file sandboxes read from now on; throws SandboxConfigError when it cannot be read.
    // Empty: the run's adsSandbox, else DefaultConfigPath() when it exists, else built-ins.
    static void SetConfigPath(std::string path);
    static std::string ConfigPath();
    // ads-sandbox.json of the shipped configuration (GameData::ConfigFile).
    static std::string DefaultConfigPath();

    Sandbox();
    ~Sandbox() override;

    void Configure(SandboxConfig config);  // also restarts every unit's fill sequence
    SandboxConfig config() const;

    // Window layer (main thread).
    std::optional<AdOverlay> FullScreenOverlay() const;
    std::vector<AdOverlay> VisibleBanners() const;
    void Close(uint64_t overlayId);
    void Click(uint64_t overlayId);
    bool viewerActive() const;

    // The thread that runs worker-side events (tests compare against it).
    std::thread::id workerThreadId() const { return worker_.threadId(); }

    void InputFrame() override;

    // SDK plumbing (any thread).
    void Initialize(std::function<void(InitializationStatus)> done);
    bool raiseEventsOnMainThread() const;
    void SetRaiseEventsOnMainThread(bool value);

    void UpdateConsent(const ConsentRequestParameters& request, ConsentInformation::UpdateCallback callback);
    ConsentStatus consentStatus() const;
    PrivacyOptionsRequirementStatus privacyOptionsStatus() const;
    void ResetConsent();
    void ShowConsentForm(ConsentForm::DismissedCallback callback);
    void ShowPrivacyOptionsForm(ConsentForm::DismissedCallback callback);

    void LoadFullScreen(AdFormat format, const std::string& adUnitId, FullScreenAd::Factory make,
                        FullScreenAd::Completion done);
    void ShowFullScreen(std::shared_ptr<FullScreenAd> ad, std::function<void(Reward)> onReward);

    void AddBanner(const std::shared_ptr<BannerState>& banner);
    void LoadBanner(const std::shared_ptr<BannerState>& banner);
    void SetBannerVisible(const std::shared_ptr<BannerState>& banner, bool visible);
    void DestroyBanner(const std::shared_ptr<BannerState>& banner);
    void PlaceBanner(const std::shared_ptr<BannerState>& banner, std::optional<AdPosition> position, int x,
                     int y);
    ResponseInfo BannerResponse(const BannerState& banner) const;

private:
    struct Pending {
        std::function<void()> apply;    // main loop, under the lock
        std::function<void()> deliver;  // the event thread, without the lock
    };
    // The full-screen ad, banner content or form on top of everything.
    struct Showing {
        uint64_t id = 0;
        AdOverlay::Kind kind = AdOverlay::Kind::Interstitial;
        std::string adUnitId;
        std::string label;
        double shownAt = 0;
        bool clicked = false;
        bool rewarded = false;
        Reward reward;
        std::shared_ptr<FullScreenAd> ad;
        std::function<void(Reward)> onReward;
        std::weak_ptr<BannerState> banner;
        ConsentForm::DismissedCallback formDone;
    };

    void Open();  // main thread
    double Now() const;
    void ShowFormLocked(AdOverlay::Kind kind, const char* label, bool required,
                        std::optional<FormError> whenNotRequired, ConsentForm::DismissedCallback callback);
    void Schedule(double delay, std::function<void()> apply, std::function<void()> deliver);
    void ShowFullScreenLocked(std::shared_ptr<FullScreenAd> ad, std::function<void(Reward)> onReward);
    void ScheduleAdEvent(const std::shared_ptr<FullScreenAd>& ad, std::function<void(FullScreenAd&)> raise);
    void ScheduleBannerEvent(const std::shared_ptr<BannerState>& banner,
                             std::function<void(BannerState&)> raise);
    void Deliver(EventWorker::Batch batch);

    bool Fills(const std::string& adUnitId, const SandboxConfig::Unit& unit);
    ResponseInfo NewResponse(const std::string& adUnitId);
    std::string LabelFor(const SandboxConfig::Unit& unit, AdOverlay::Kind kind) const;
    void RecordBannerImpressionIfDue(const std::shared_ptr<BannerState>& banner);
    engine::Rect BannerRect(const BannerState& banner) const;
    AdOverlay OverlayOf(const Showing& showing, double now) const;
    double CloseAfter(const Showing& showing) const;

    void RunViewer(double now);
    void GrantRewardIfDue(double now);
    void CloseLocked(uint64_t overlayId);
    void ClickLocked(uint64_t overlayId);
    void SaveConsent();
    bool viewerActiveLocked() const;
    // Main thread, without the lock: pauses or resumes the application to match the overlay.
    void SyncPause();

    mutable std::mutex mutex_;
    SandboxConfig config_;
    std::multimap<std::pair<double, uint64_t>, Pending> pending_;  // by (due, order of request)
    uint64_t sequence_ = 0;
    uint64_t nextOverlayId_ = 1;
    uint64_t nextResponseId_ = 1;
    std::map<std::string, std::mt19937> fillGenerators_;
    bool raiseOnMainThread_ = false;

    enum class InitState { NotStarted, Running, Done };
    InitState initState_ = InitState::NotStarted;
    std::vector<std::function<void(InitializationStatus)>> initWaiters_;
    InitializationStatus initStatus_;

    ConsentStatus consent_ = ConsentStatus::Unknown;
    PrivacyOptionsRequirementStatus privacyOptions_ = PrivacyOptionsRequirementStatus::Unknown;

    std::optional<Showing> showing_;
    std::vector<std::weak_ptr<BannerState>> banners_;  // creation order

    bool pausedForOverlay_ = false;  // main thread
    std::atomic<bool> opened_{false};
    EventWorker worker_;
};

// Installs the ad network's per-run state into a new world.
void InstallSystems(engine::World& world);

}  // namespace primary_ads

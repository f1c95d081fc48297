#include "app/autopilot/Observer.h"

#include "platform/engine/SceneManager.h"
#include "platform/engine/Settings.h"
#include "platform/engine/Time.h"
#include "platform/primary_ads/Sandbox.h"

namespace app {

namespace {
const char* KindName(primary_ads::AdOverlay::Kind k) {
    using K = primary_ads::AdOverlay::Kind;
    switch (k) {
        case K::Interstitial: return "interstitial";
        case K::Rewarded: return "rewarded";
        case K::AppOpen: return "app-open";
        default: return "full-screen";
    }
}
}  // namespace

void Observer::Poll() {
    engine::Scene* active = engine::SceneManager::GetActiveScene();
    std::string scene = active ? active->name : "";
    if (scene != scene_) {
        scene_ = scene;
        transcript_.Line("scene: " + scene_);
    }
    int cash = engine::Settings::GetInt("Cash", 0);
    int unlock = engine::Settings::GetInt("UnlockLevels", 0);
    // Coins come in bursts: one line per second at most.
    double now = engine::Time::realtimeSinceStartupAsDouble();
    if (cash != cash_ && (first_ || now - cashReportedAt_ >= 1.0 || cash - cash_ >= 100)) {
        if (!first_) transcript_.Line("cash: " + std::to_string(cash_) + " -> " + std::to_string(cash));
        cash_ = cash;
        cashReportedAt_ = now;
    }
    if (unlock != unlock_) {
        if (!first_) transcript_.Line("UnlockLevels: " + std::to_string(unlock_) + " -> " + std::to_string(unlock));
        unlock_ = unlock;
    }
    if (first_) transcript_.Line("start: cash " + std::to_string(cash_) + ", UnlockLevels " + std::to_string(unlock_));
    first_ = false;

    primary_ads::Sandbox* sandbox = primary_ads::Sandbox::Find();
    auto overlay = sandbox ? sandbox->FullScreenOverlay() : std::nullopt;
    uint64_t id = overlay ? overlay->id : 0;
    if (id == overlayId_) {
        if (overlay) overlayRewarded_ = overlay->rewardEarned;
        return;
    }
    if (overlayId_ != 0) {
        char line[160];
        std::snprintf(line, sizeof line, "ad closed: %s after %.1f s%s", overlayKind_.c_str(), now - overlaySince_,
                      overlayKind_ == "rewarded" ? (overlayRewarded_ ? ", reward earned" : ", no reward") : "");
        transcript_.Line(line);
    }
    overlayId_ = id;
    if (overlay) {
        overlayKind_ = KindName(overlay->kind);
        overlaySince_ = now;
        overlayRewarded_ = false;
        if (overlay->kind == primary_ads::AdOverlay::Kind::Interstitial ||
            overlay->kind == primary_ads::AdOverlay::Kind::Rewarded ||
            overlay->kind == primary_ads::AdOverlay::Kind::AppOpen)
            ++adsShown_;
        transcript_.Line("ad shown: " + overlayKind_ + " (" + overlay->adUnitId + ")");
    }
}

void Observer::Flush() {
    int cash = engine::Settings::GetInt("Cash", 0);
    if (cash != cash_) transcript_.Line("cash: " + std::to_string(cash_) + " -> " + std::to_string(cash));
    cash_ = cash;
}

}  // namespace app

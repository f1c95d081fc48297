/*
 * Compares the game's state with what was last seen and writes the differences to the transcript.
 * Poll is the main path, run once a frame: it samples memory, then checks scene, cash, unlocked
 * levels, banners and the full-screen ad in turn. SceneLoaded, CountLogLine and Flush are fed from
 * outside and share the same fields. The first Poll sets the baseline and writes a start line in
 * place of changes.
 */
#include "app/autopilot/Observer.h"

#include <unistd.h>

#include <fstream>

#include "app/autopilot/AdEventLog.h"
#include "game/shell/GameKeys.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Settings.h"
#include "platform/engine/Time.h"
#include "platform/primary_ads/Sandbox.h"
#include "services/ads/AdsController.h"

namespace app {

namespace {
// Resident set size of this process in MB.
double ResidentMb() {
    // The second number in statm is the resident page count, hence the multiplication by the page
    // size. If the file cannot be read, both numbers stay 0 and the result is 0.
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}
}  // namespace

void Observer::CountLogLine(int level, const std::string& text) {
    if (level != static_cast<int>(engine::LogLevel::Error)) return;
    // The service layer writes its diagnostics at error level with fixed prefixes.
    for (const char* prefix : {"aaa", "SelfCrossPromo: ", "Rewarded ad failed", "Consent"})
        if (text.rfind(prefix, 0) == 0) return;
    // Only the first five are written out, but the count goes on, so unexpectedErrors() still
    // gives the full number.
    if (++unexpectedErrors_ <= 5) transcript_.Line("error logged: " + text);
}

void Observer::Poll() {
    if (engine::Time::time() >= nextMemorySample_) {
        char line[64];
        std::snprintf(line, sizeof line, "memory: %.1f MB resident", ResidentMb());
        transcript_.Line(line);
        nextMemorySample_ = engine::Time::time() + 60.0;
    }
    if (first_) {
        engine::Scene* active = engine::SceneManager::GetActiveScene();
        scene_ = active ? active->name : "";
        transcript_.Line("scene: " + scene_);
    }
    int cash = engine::Settings::GetInt(GameKeys::kCash, 0);
    int unlock = engine::Settings::GetInt(GameKeys::kUnlockLevels, 0);
    // Coins come in bursts: one line per second at most.
    double now = engine::Time::realtimeSinceStartupAsDouble();
    // Half a second after the last report, a change from 40 to 60 waits, while 40 to 140 is
    // written at once. A waiting change leaves cash_ as it was, so the later line covers the whole
    // burst.
    if (cash != cash_ && (first_ || now - cashReportedAt_ >= 1.0 || cash - cash_ >= 100)) {
        if (!first_) transcript_.Line("cash: " + std::to_string(cash_) + " -> " + std::to_string(cash));
        cash_ = cash;
        cashReportedAt_ = now;
    }
    if (unlock != unlock_) {
        if (!first_)
            transcript_.Line("UnlockLevels: " + std::to_string(unlock_) + " -> " + std::to_string(unlock));
        unlock_ = unlock;
    }
    if (first_)
        transcript_.Line("start: cash " + std::to_string(cash_) + ", UnlockLevels " +
                         std::to_string(unlock_));
    first_ = false;

    PollBanners();
    primary_ads::Sandbox* sandbox = primary_ads::Sandbox::Find();
    auto overlay = sandbox ? sandbox->FullScreenOverlay() : std::nullopt;
    // Id 0 stands for no ad on screen, so an ad appearing, closing or being replaced by another
    // all show up as a change of id.
    uint64_t id = overlay ? overlay->id : 0;
    if (id == overlayId_) {
        // The reward is copied while the ad is up, because the overlay can no longer be asked once
        // it has closed.
        if (overlay) overlayRewarded_ = overlay->rewardEarned;
        return;
    }
    // When one ad directly follows another, this closes the old one in the transcript before the
    // new one is reported below.
    if (overlayId_ != 0) {
        char line[160];
        std::snprintf(
            line, sizeof line, "ad closed: %s after %.1f s%s", overlayKind_.c_str(), now - overlaySince_,
            overlayKind_ == "rewarded" ? (overlayRewarded_ ? ", reward earned" : ", no reward") : "");
        transcript_.Line(line);
    }
    overlayId_ = id;
    if (overlay) {
        overlayKind_ = AdEventLog::FormatOf(overlay->kind);
        overlaySince_ = now;
        overlayRewarded_ = false;
        // Other kinds of full-screen overlay are still written to the transcript but do not add to
        // adsShown().
        if (overlay->kind == primary_ads::AdOverlay::Kind::Interstitial ||
            overlay->kind == primary_ads::AdOverlay::Kind::Rewarded ||
            overlay->kind == primary_ads::AdOverlay::Kind::AppOpen)
            ++adsShown_;
        transcript_.Line("ad shown: " + overlayKind_ + " (" + overlay->adUnitId + ")");
    }
}

void Observer::PollBanners() {
    if (auto* ads = ads_.First()) {
        // Each screen's request once, then every change while it is open.
        if (!bannerReported_ || ads->bannerRequested() != bannerRequested_) {
            bannerReported_ = true;
            bannerRequested_ = ads->bannerRequested();
            transcript_.Line(std::string(bannerRequested_ ? "banner requested on " : "banner withdrawn on ") +
                             scene_);
        }
    }
    primary_ads::Sandbox* sandbox = primary_ads::Sandbox::Find();
    std::string shown;
    if (sandbox)
        for (const primary_ads::AdOverlay& b : sandbox->VisibleBanners())
            shown += (shown.empty() ? "" : ", ") + b.adUnitId;
    // The joined ids are compared as one text, so a banner added, removed or swapped gives one new
    // line, and an unchanged set gives none.
    if (shown == bannersShown_) return;
    transcript_.Line(shown.empty() ? "banner off screen" : "banner on screen: " + shown);
    bannersShown_ = shown;
}

void Observer::SceneLoaded(const std::string& name, bool additive) {
    if (additive) {
        transcript_.Line("scene added: " + name);
        return;
    }
    scene_ = name;
    // Makes the next poll state the banner request again, even when the same scene was reloaded.
    // An added scene leaves this and scene_ alone, since the main scene stays.
    bannerReported_ = false;
    transcript_.Line("scene: " + name);
}

// Writes a cash change that the once-a-second limit in Poll was still holding back. Unlocked
// levels need no such step, as Poll reports them at once.
void Observer::Flush() {
    int cash = engine::Settings::GetInt(GameKeys::kCash, 0);
    if (cash != cash_) transcript_.Line("cash: " + std::to_string(cash_) + " -> " + std::to_string(cash));
    cash_ = cash;
}

}  // namespace app

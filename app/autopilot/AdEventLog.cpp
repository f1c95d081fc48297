/*
 * Writes an autopilot session's ad events to a file, one JSON object per line. Scene changes, ad
 * decisions and background switches are pushed in by the caller, while banners and full-screen ads
 * are found by Poll, which compares the sandbox with what it saw last time. Both ways end in
 * Write, which adds the clocks and the current scene and does nothing while no file is open. The
 * order is Open, Started, the events, then Ended, which closes the file.
 */
#include "app/autopilot/AdEventLog.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <nlohmann/json.hpp>

#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "platform/primary_ads/Sandbox.h"
#include "services/ads/AdsTrace.h"

namespace app {

// The switch has no default, so that a compiler can warn when a new kind lacks a name; the last
// return covers values outside the enumerators. Poll compares the result with "rewarded", so that
// word must stay the same in both places.
const char* AdEventLog::FormatOf(primary_ads::AdOverlay::Kind kind) {
    using K = primary_ads::AdOverlay::Kind;
    switch (kind) {
        case K::Interstitial:
            return "interstitial";
        case K::Rewarded:
            return "rewarded";
        case K::AppOpen:
            return "app-open";
        case K::BannerContent:
            return "banner-content";
        case K::ConsentForm:
            return "consent-form";
        case K::PrivacyOptionsForm:
            return "privacy-form";
        case K::Banner:
            return "banner";
    }
    return "full-screen";
}

AdEventLog::~AdEventLog() {
    if (out_) std::fclose(out_);
}

bool AdEventLog::Open(const std::string& path, std::string& error) {
    auto refuse = [&](const std::string& why) {
        error = "cannot write the ad event log '" + path + "': " + why;
        return false;
    };
    // Non-blocking, and truncated only once it is known to be a regular file: a FIFO in its
    // place would otherwise hold the start until a reader came, and a device would be written.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
    // ENXIO is what a non-blocking open for writing gives for a FIFO without a reader, hence the
    // plainer message.
    if (fd < 0) return refuse(errno == ENXIO ? "not a regular file" : std::strerror(errno));
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return refuse("not a regular file");
    }
    // Runs left to right and stops at the first failure: empty the file, clear O_NONBLOCK again
    // for ordinary writes, then wrap the descriptor. Once fdopen succeeds, out_ owns the
    // descriptor and fclose releases it.
    if (::ftruncate(fd, 0) != 0 || ::fcntl(fd, F_SETFL, 0) != 0 || !(out_ = ::fdopen(fd, "w"))) {
        // Copied before close, which may change errno.
        const std::string why = std::strerror(errno);
        ::close(fd);
        return refuse(why);
    }
    return true;
}

void AdEventLog::Write(const char* event, nlohmann::json fields) {
    if (!out_) return;
    nlohmann::json line = {{"t", engine::Time::realtimeSinceStartupAsDouble()},
                           {"game", engine::Time::time()},
                           {"scene", scene_},
                           {"event", event}};
    // On equal keys the event's own fields win, so an event should not use "t", "game", "scene" or
    // "event" as a field name.
    line.update(fields);
    std::string text = line.dump() + "\n";
    std::fwrite(text.data(), 1, text.size(), out_);
    // Line-buffered on purpose: a session that crashes keeps what it logged.
    std::fflush(out_);
}

void AdEventLog::Started(const std::string& plan) {
    engine::Scene* active = engine::SceneManager::GetActiveScene();
    scene_ = active ? active->name : "";
    Write("start", {{"plan", plan}});
}

void AdEventLog::SceneLoaded(const std::string& name, bool additive) {
    // Set before writing, so a "scene" line already carries the new scene. An additive load leaves
    // the current scene as it was.
    if (!additive) scene_ = name;
    Write(additive ? "scene-added" : "scene", {{"name", name}});
}

void AdEventLog::Decision(const Tarnwick::Ads::AdsDecision& d) {
    nlohmann::json fields = {{"request", d.request}, {"format", d.format}, {"granted", d.granted}};
    if (!d.granted) fields["reason"] = d.reason;
    if (!d.caller.empty()) fields["caller"] = d.caller;
    Write("decision", std::move(fields));
}

void AdEventLog::Background(bool paused) {
    Write("background", {{"paused", paused}});
}

void AdEventLog::Poll() {
    primary_ads::Sandbox* sandbox = primary_ads::Sandbox::Find();
    if (!sandbox) return;
    bool banner = false;
    std::string bannerUnit;
    for (const primary_ads::AdOverlay& o : sandbox->VisibleBanners()) {
        if (o.kind != primary_ads::AdOverlay::Kind::Banner) continue;
        banner = true;
        bannerUnit = o.adUnitId;
        break;
    }
    // Only a change is written. A banner that stays visible while its ad unit changes gives no new
    // line.
    if (banner != bannerVisible_) {
        bannerVisible_ = banner;
        Write("banner", {{"visible", banner}, {"unit", bannerUnit}});
    }

    auto overlay = sandbox->FullScreenOverlay();
    // Id 0 stands for no overlay. If the id goes from 3 to 5 between two polls, this call writes
    // "closed" for 3 and then "shown" for 5.
    uint64_t id = overlay ? overlay->id : 0;
    if (id == overlayId_) {
        // The reward is remembered while the ad is up, because the overlay can no longer be asked
        // once it has gone.
        if (overlay) overlayRewarded_ = overlay->rewardEarned;
        return;
    }
    double now = engine::Time::realtimeSinceStartupAsDouble();
    if (overlayId_ != 0) {
        nlohmann::json fields = {
            {"format", overlayFormat_}, {"unit", overlayUnit_}, {"seconds", now - overlaySince_}};
        if (overlayFormat_ == "rewarded") fields["reward"] = overlayRewarded_;
        Write("closed", std::move(fields));
    }
    overlayId_ = id;
    if (!overlay) return;
    overlayFormat_ = FormatOf(overlay->kind);
    overlayUnit_ = overlay->adUnitId;
    overlaySince_ = now;
    overlayRewarded_ = false;
    Write("shown", {{"format", overlayFormat_}, {"unit", overlayUnit_}});
}

void AdEventLog::Ended(bool reachedGoal, const std::string& reason) {
    // An ad that went away since the last frame still gets its "closed" line before "end". The
    // file must be open here, which Autopilot::Finish checks first.
    Poll();
    Write("end", {{"goal", reachedGoal}, {"reason", reason}});
    std::fclose(out_);
    out_ = nullptr;
}

}  // namespace app

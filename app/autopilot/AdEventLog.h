#pragma once
#include <cstdint>
#include <cstdio>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "platform/primary_ads/AdOverlay.h"

namespace Tarnwick::Ads {
struct AdsDecision;
}

namespace app {

// The session's ad events as JSON lines (`--ad-events FILE`): every decision of the ads layer,
// every full-screen ad shown and closed, the banner appearing and going, scene changes and the
// app going to the background. Each line carries the real time since start ("t", the clock the
// ads pacing runs on), the game time and the active scene.
class AdEventLog {
public:
    AdEventLog() = default;
    AdEventLog(const AdEventLog&) = delete;
    AdEventLog& operator=(const AdEventLog&) = delete;
    ~AdEventLog();

    // Opens (truncates) the file; false with `error` set when it cannot be written.
    bool Open(const std::string& path, std::string& error);
    // The name of a sandbox overlay's kind in transcripts and event logs ("app-open", ...).
    static const char* FormatOf(primary_ads::AdOverlay::Kind kind);
    bool isOpen() const { return out_ != nullptr; }

    void Started(const std::string& plan);
    void SceneLoaded(const std::string& name, bool additive);
    void Decision(const Tarnwick::Ads::AdsDecision& decision);
    void Background(bool paused);
    // Once a frame: full-screen ads and banners that came or went.
    void Poll();
    void Ended(bool reachedGoal, const std::string& reason);

private:
    void Write(const char* event, nlohmann::json fields);

    std::FILE* out_ = nullptr;
    std::string scene_;
    uint64_t overlayId_ = 0;
    std::string overlayFormat_;
    std::string overlayUnit_;
    double overlaySince_ = 0;
    bool overlayRewarded_ = false;
    bool bannerVisible_ = false;
};

}  // namespace app

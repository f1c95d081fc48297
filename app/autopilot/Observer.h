#pragma once
#include <cstdint>
#include <string>

#include "app/autopilot/Transcript.h"
#include "platform/engine/FoundObjects.h"
#include "platform/engine/System.h"

namespace Tarnwick::Ads {
class AdsController;
}

namespace app {

// Watches what a player would notice and writes it to the transcript: scene changes, ads on
// screen and how they ended, cash and unlocked levels.
class Observer {
public:
    explicit Observer(Transcript& transcript) : transcript_(transcript) {}
    void Poll();  // once a frame
    // Every scene load, reloads of the same scene included.
    void SceneLoaded(const std::string& name, bool additive);
    // Reports what is still pending (the session ends).
    void Flush();

    int cash() const { return cash_; }
    int unlockedLevels() const { return unlock_; }
    const std::string& scene() const { return scene_; }
    int adsShown() const { return adsShown_; }
    // Error lines of the log that the service layer's own diagnostics do not explain.
    int unexpectedErrors() const { return unexpectedErrors_; }
    void CountLogLine(int level, const std::string& text);
    // Banner requests and withdrawals per screen, and the banners on screen.
    void PollBanners();

private:
    Transcript& transcript_;
    std::string scene_;
    int cash_ = -1;
    int unlock_ = -1;
    uint64_t overlayId_ = 0;
    std::string overlayKind_;
    double overlaySince_ = 0;
    bool overlayRewarded_ = false;
    int adsShown_ = 0;
    double cashReportedAt_ = 0;
    double nextMemorySample_ = 0;  // game seconds
    int unexpectedErrors_ = 0;
    bool bannerRequested_ = false;
    engine::FoundObjects<Tarnwick::Ads::AdsController> ads_;  // asked every frame
    bool bannerReported_ = false;  // the banner request was told for the screen on show
    std::string bannersShown_;     // unit ids of the banners on screen
    bool first_ = true;
};

}  // namespace app

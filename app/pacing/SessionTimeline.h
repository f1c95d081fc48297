#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace app::pacing {

// One session as its ad event log tells it, on the session's real clock (seconds since start).
struct SessionTimeline {
    struct Band {
        std::string scene;
        double start = 0, end = 0;
    };
    struct Ad {
        std::string format;  // "interstitial", "rewarded", "app-open"
        std::string unit;
        double start = 0, end = 0;
        bool rewardEarned = false;
    };

    std::string profile;  // profile name
    std::string config;   // "A" or "B"
    uint32_t seed = 0;
    std::string status;  // "ok", "stuck", "crashed", "timed out"
    std::string endReason;
    double length = 0;  // seconds covered by the log
    std::vector<Band> scenes;
    std::vector<Ad> ads;                            // full-screen ads, in order
    std::vector<std::pair<double, double>> banner;  // intervals with the top banner on screen
    std::map<std::string, int> refusals;            // "format: reason" -> count
    int backgrounds = 0;

    // Reads an event log (JSON lines); lines that do not parse (a crash mid-line) are skipped.
    // Open intervals are closed at the end of the log. False when the file cannot be read.
    bool Read(const std::string& path);
    static bool IsFullScreen(const std::string& format);
};

}  // namespace app::pacing

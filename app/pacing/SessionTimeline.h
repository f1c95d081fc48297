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
        std::string kind;    // the request that brought it (see KindOf); "launch" for the launch app-open
        std::string unit;
        double start = 0, end = 0;
        bool rewardEarned = false;
    };
    // One decision of the ads layer on a full-screen request.
    struct Decision {
        double t = 0;
        std::string format, kind;
        bool granted = false;
        std::string reason;  // when refused
        bool shown = false;  // granted, and its ad came on screen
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
    std::vector<Decision> decisions;                // full-screen requests, in order
    std::map<std::string, int> refusals;            // "format: reason" -> count
    int backgrounds = 0;
    std::vector<double> resumes;  // when the player came back from another app

    // Reads an event log (JSON lines); lines that do not parse (a crash mid-line) are skipped.
    // Open intervals are closed at the end of the log. False when the file cannot be read.
    bool Read(const std::string& path);
    static bool IsFullScreen(const std::string& format);
    // The request kind of a decision: "normal" (the level's own interstitial), "showroom" (the
    // extra interstitial), "resume", "countdown", "rewarded", "launch" (the app-open at start).
    static std::string KindOf(const std::string& request, const std::string& caller);
};

}  // namespace app::pacing

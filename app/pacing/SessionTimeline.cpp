/*
 * Rebuilds a session from its transcript, one JSON event per line, in file order. Scenes, ads and
 * banner spans open with their end equal to their start and get the real end from a later event.
 * Whatever is still open when the transcript stops ends at the last time read.
 */
#include "app/pacing/SessionTimeline.h"

#include <fstream>
#include <nlohmann/json.hpp>

namespace app::pacing {

bool SessionTimeline::IsFullScreen(const std::string& format) {
    return format == "interstitial" || format == "rewarded" || format == "app-open";
}

bool SessionTimeline::Read(const std::string& path) {
    std::ifstream in(path);
    if (!in) return false;
    bool bannerOn = false;
    bool adOpen = false;
    std::string line;
    double t = 0;
    while (std::getline(in, line)) {
        // Parsing without exceptions lets a line that isn't valid JSON, such as one cut off when
        // the session was killed, be skipped.
        nlohmann::json e = nlohmann::json::parse(line, nullptr, false);
        if (e.is_discarded() || !e.is_object() || !e.contains("t") || !e["t"].is_number()) continue;
        t = e["t"].get<double>();
        const std::string event = e.value("event", "");
        if (event == "start" || event == "scene") {
            std::string scene = event == "start" ? e.value("scene", "") : e.value("name", "");
            if (!scenes.empty()) scenes.back().end = t;
            if (!scene.empty()) scenes.push_back({scene, t, t});
        } else if (event == "shown") {
            std::string format = e.value("format", "");
            if (!IsFullScreen(format)) continue;
            ads.push_back({format, e.value("unit", ""), t, t, false});
            adOpen = true;
        } else if (event == "closed") {
            // Without an open ad there may be no last element to close.
            if (!adOpen || !IsFullScreen(e.value("format", ""))) continue;
            ads.back().end = t;
            ads.back().rewardEarned = e.value("reward", false);
            adOpen = false;
        } else if (event == "banner") {
            bool visible = e.value("visible", false);
            // Repeated events with the same state change nothing, so one span covers them.
            if (visible && !bannerOn) banner.push_back({t, t});
            if (!visible && bannerOn) banner.back().second = t;
            bannerOn = visible;
        } else if (event == "decision") {
            if (!e.value("granted", true)) ++refusals[e.value("format", "") + ": " + e.value("reason", "")];
        } else if (event == "background") {
            if (e.value("paused", false)) ++backgrounds;
        } else if (event == "end") {
            endReason = e.value("reason", "");
        }
    }
    // The last timed event sets the length, whether or not an end event came.
    length = t;
    if (!scenes.empty()) scenes.back().end = t;
    if (adOpen) ads.back().end = t;
    if (bannerOn) banner.back().second = t;
    return true;
}

}  // namespace app::pacing

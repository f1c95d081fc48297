/*
 * Turns a log of JSON lines into intervals, decisions and counts in one forward pass. Events open
 * and close intervals at their own time, while granted full-screen requests wait by format until
 * an ad of that format appears and takes its kind from them. Read appends to the members without
 * clearing them, so it needs a fresh object, and it leaves profile, config, seed and status alone.
 */
#include "app/pacing/SessionTimeline.h"

#include <fstream>
#include <nlohmann/json.hpp>

namespace app::pacing {

bool SessionTimeline::IsFullScreen(const std::string& format) {
    return format == "interstitial" || format == "rewarded" || format == "app-open";
}

std::string SessionTimeline::KindOf(const std::string& request, const std::string& caller) {
    // The caller is tested before most request names, so an extra interstitial asked for by
    // "countdown" is a countdown, not a showroom one.
    if (caller == "resume" || request == "AdmobOpenAppAd") return "resume";
    if (caller == "countdown") return "countdown";
    if (request == "ShowExtraInterstitial") return "showroom";
    if (request == "ShowRewardAd") return "rewarded";
    if (request == "ShowAppOpen") return "launch";
    return "normal";
}

bool SessionTimeline::Read(const std::string& path) {
    std::ifstream in(path);
    if (!in) return false;
    bool bannerOn = false;
    bool adOpen = false;
    // Holds indexes into decisions rather than pointers, since that vector grows while entries
    // wait.
    std::map<std::string, std::vector<size_t>> pending;  // granted, not yet on screen, by format
    std::string line;
    double t = 0;
    while (std::getline(in, line)) {
        // With exceptions turned off, a broken line comes back as a discarded value, which the
        // next line skips.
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
            // The latest granted request of the format brought it; older ones never came on screen.
            // One without a request is the app-open the network shows once it has loaded at start.
            std::string kind = "launch";
            // With decisions 3 and 5 both waiting for an interstitial, 5 is marked shown and lends
            // its kind; 3 stays unshown and both leave the list.
            if (std::vector<size_t>& waiting = pending[format]; !waiting.empty()) {
                decisions[waiting.back()].shown = true;
                kind = decisions[waiting.back()].kind;
                waiting.clear();
            }
            ads.push_back({format, kind, e.value("unit", ""), t, t, false});
            adOpen = true;
        } else if (event == "closed") {
            if (!adOpen || !IsFullScreen(e.value("format", ""))) continue;
            ads.back().end = t;
            ads.back().rewardEarned = e.value("reward", false);
            adOpen = false;
        } else if (event == "banner") {
            bool visible = e.value("visible", false);
            // Only changes count: visible at 2 and 3, then hidden at 7, gives one interval from 2
            // to 7.
            if (visible && !bannerOn) banner.push_back({t, t});
            if (!visible && bannerOn) banner.back().second = t;
            bannerOn = visible;
        } else if (event == "decision") {
            const bool granted = e.value("granted", true);
            const std::string format = e.value("format", "");
            // Refusals are counted for every format, banners included, whereas decisions keeps
            // full-screen requests only.
            if (!granted) ++refusals[format + ": " + e.value("reason", "")];
            // The size before the push below is the index this decision is about to get, so this
            // has to come first.
            if (IsFullScreen(format) && granted) pending[format].push_back(decisions.size());
            if (IsFullScreen(format))
                decisions.push_back({t, format, KindOf(e.value("request", ""), e.value("caller", "")),
                                     granted, granted ? "" : e.value("reason", ""), false});
        } else if (event == "background") {
            if (e.value("paused", false))
                ++backgrounds;
            else
                resumes.push_back(t);
        } else if (event == "end") {
            endReason = e.value("reason", "");
        }
    }
    // t is now the time of the last valid line; whatever is still open ends there.
    length = t;
    if (!scenes.empty()) scenes.back().end = t;
    if (adOpen) ads.back().end = t;
    if (bannerOn) banner.back().second = t;
    return true;
}

}  // namespace app::pacing

#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/pacing/SessionTimeline.h"

namespace app::pacing {

// What the players of one profile saw under one configuration, from their sessions' timelines.
struct PacingStats {
    // The full-screen requests of one kind (see SessionTimeline::KindOf).
    struct Requests {
        int asked = 0, granted = 0, refused = 0, shown = 0;
    };

    int sessions = 0;
    int playedToTheEnd = 0;
    std::vector<std::string> problems;  // "seed 7: crashed", ...
    double playSeconds = 0;
    int fullScreenAds = 0;
    int sessionsWithoutFullScreenAd = 0;
    std::optional<double> firstAdMedian, firstAdP90;  // seconds from start
    std::optional<double> firstInterstitialMedian, firstInterstitialP90;
    double fullScreenPer10Min = 0;
    double shareUnderFullScreen = 0;  // of play time
    double shareWithBanner = 0;
    int rewardedShown = 0, rewardedEarned = 0;
    int launchAds = 0;                             // the app-open shown at start
    int comebacks = 0;                             // returns from another app
    int resumeAsked = 0;                           // resume requests that reached a decision
    int resumeAds = 0;                             // full-screen ads the resume request brought
    std::map<std::string, int> resumeShown;        // format -> count
    std::optional<double> shortestGap, medianGap;  // play between two full-screen ads
    std::map<std::string, Requests> requests;      // by kind
    std::map<std::string, int> refusalReasons;     // "kind: reason" -> count
    std::map<std::string, int> shownByFormat;      // full-screen formats, and "banner" impressions
    double revenuePerHour = 0;                     // from the figures Of was given

    // `ecpm`: revenue per 1000 ads shown by format ("interstitial", "rewarded", "app-open",
    // "banner" per 1000 banner impressions).
    static PacingStats Of(const std::vector<const SessionTimeline*>& sessions,
                          const std::map<std::string, double>& ecpm = {});
};

// Nearest-rank percentile (0..100) of a non-empty list.
double Percentile(std::vector<double> values, double percent);

}  // namespace app::pacing

#pragma once
#include <optional>
#include <string>
#include <vector>

#include "app/pacing/SessionTimeline.h"

namespace app::pacing {

// What the players of one profile saw under one configuration, from their sessions' timelines.
struct PacingStats {
    int sessions = 0;
    int playedToTheEnd = 0;
    std::vector<std::string> problems;  // "seed 7: crashed", ...
    double playSeconds = 0;
    int fullScreenAds = 0;
    int sessionsWithoutFullScreenAd = 0;
    std::optional<double> firstAdMedian, firstAdP90;  // seconds from start
    double fullScreenPer10Min = 0;
    double shareUnderFullScreen = 0;  // of play time
    double shareWithBanner = 0;
    int rewardedShown = 0, rewardedEarned = 0;
    int resumeAds = 0;
    std::optional<double> shortestGap, medianGap;  // play between two full-screen ads

    static PacingStats Of(const std::vector<const SessionTimeline*>& sessions);
};

// Nearest-rank percentile (0..100) of a non-empty list.
double Percentile(std::vector<double> values, double percent);

}  // namespace app::pacing

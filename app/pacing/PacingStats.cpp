/*
 * Condenses the timelines of a group of sessions into counts, shares and percentiles. One pass
 * adds up totals and collects first-ad times and gaps; ratios and percentiles follow once all
 * sessions are in. Sessions that ended badly still count in the play time and ad figures.
 */
#include "app/pacing/PacingStats.h"

#include <algorithm>
#include <cmath>

namespace app::pacing {

double Percentile(std::vector<double> values, double percent) {
    std::sort(values.begin(), values.end());
    // Of 4 values, 50 percent gives rank 2, and 90 percent rounds 3.6 up to 4. The clamp lifts
    // rank 0, from 0 percent, to 1.
    size_t rank = static_cast<size_t>(std::ceil(percent / 100.0 * static_cast<double>(values.size())));
    return values[std::clamp<size_t>(rank, 1, values.size()) - 1];
}

PacingStats PacingStats::Of(const std::vector<const SessionTimeline*>& sessions) {
    PacingStats s;
    std::vector<double> firstAds, gaps;
    double underAd = 0, withBanner = 0;
    for (const SessionTimeline* t : sessions) {
        ++s.sessions;
        if (t->status == "ok")
            ++s.playedToTheEnd;
        else
            s.problems.push_back("seed " + std::to_string(t->seed) + ": " + t->status +
                                 (t->endReason.empty() ? "" : " (" + t->endReason + ")"));
        s.playSeconds += t->length;
        if (t->ads.empty())
            ++s.sessionsWithoutFullScreenAd;
        else
            firstAds.push_back(t->ads.front().start);
        for (size_t i = 0; i < t->ads.size(); ++i) {
            const SessionTimeline::Ad& ad = t->ads[i];
            ++s.fullScreenAds;
            underAd += ad.end - ad.start;
            if (ad.format == "rewarded") {
                ++s.rewardedShown;
                if (ad.rewardEarned) ++s.rewardedEarned;
            }
            if (ad.format == "app-open") ++s.resumeAds;
            // Measured within one session, from the end of one ad to the start of the next: 130 s
            // to 190 s is a gap of 60.
            if (i > 0) gaps.push_back(ad.start - t->ads[i - 1].end);
        }
        for (auto [from, to] : t->banner) withBanner += to - from;
    }
    // Percentile needs at least one value; without any the optionals stay empty.
    if (!firstAds.empty()) {
        s.firstAdMedian = Percentile(firstAds, 50);
        s.firstAdP90 = Percentile(firstAds, 90);
    }
    if (!gaps.empty()) {
        s.shortestGap = *std::min_element(gaps.begin(), gaps.end());
        s.medianGap = Percentile(gaps, 50);
    }
    if (s.playSeconds > 0) {
        // 6 ads in 1800 s make 2 per 10 minutes.
        s.fullScreenPer10Min = s.fullScreenAds * 600.0 / s.playSeconds;
        s.shareUnderFullScreen = underAd / s.playSeconds;
        s.shareWithBanner = withBanner / s.playSeconds;
    }
    return s;
}

}  // namespace app::pacing

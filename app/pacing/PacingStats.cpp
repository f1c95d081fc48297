/*
 * Folds the timelines of a set of sessions into one record of pacing figures. A single pass adds
 * up counts and seconds and collects samples for the first ads and the gaps between ads; medians,
 * percentiles and rates follow once the pass is done. Rates divide by the pooled play time, so a
 * long session weighs more than a short one. Figures without samples stay unset, and rates stay
 * zero without play time.
 */
#include "app/pacing/PacingStats.h"

#include <algorithm>
#include <cmath>

namespace app::pacing {

double Percentile(std::vector<double> values, double percent) {
    std::sort(values.begin(), values.end());
    // With five values the 50th percentile has rank ceil(2.5) = 3, the third smallest; percent 0
    // gives rank 0, which the clamp lifts to 1.
    size_t rank = static_cast<size_t>(std::ceil(percent / 100.0 * static_cast<double>(values.size())));
    return values[std::clamp<size_t>(rank, 1, values.size()) - 1];
}

PacingStats PacingStats::Of(const std::vector<const SessionTimeline*>& sessions,
                            const std::map<std::string, double>& ecpm) {
    PacingStats s;
    std::vector<double> firstAds, firstInterstitials, gaps;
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
        // Stops at the first interstitial, so a session gives at most one sample and one without
        // any gives none.
        for (const SessionTimeline::Ad& ad : t->ads) {
            if (ad.format != "interstitial") continue;
            firstInterstitials.push_back(ad.start);
            break;
        }
        for (size_t i = 0; i < t->ads.size(); ++i) {
            const SessionTimeline::Ad& ad = t->ads[i];
            ++s.fullScreenAds;
            ++s.shownByFormat[ad.format];
            underAd += ad.end - ad.start;
            if (ad.format == "rewarded") {
                ++s.rewardedShown;
                if (ad.rewardEarned) ++s.rewardedEarned;
            }
            if (ad.kind == "launch") ++s.launchAds;
            if (ad.kind == "resume") {
                ++s.resumeAds;
                ++s.resumeShown[ad.format];
            }
            // Shown is counted from the ads, the other three from the decisions below, so granted
            // and shown may differ.
            ++s.requests[ad.kind].shown;
            // Measured from the end of the previous ad: one ending at 130 s and the next starting
            // at 190 s leave 60 s.
            if (i > 0) gaps.push_back(ad.start - t->ads[i - 1].end);
        }
        for (const SessionTimeline::Decision& d : t->decisions) {
            Requests& r = s.requests[d.kind];
            ++r.asked;
            if (d.granted) {
                ++r.granted;
            } else {
                ++r.refused;
                ++s.refusalReasons[d.kind + ": " + d.reason];
            }
            if (d.kind == "resume") ++s.resumeAsked;
        }
        s.comebacks += static_cast<int>(t->resumes.size());
        for (auto [from, to] : t->banner) withBanner += to - from;
        // Each stretch with the banner on screen counts as one impression, however long it lasted.
        s.shownByFormat["banner"] += static_cast<int>(t->banner.size());
    }
    if (!firstAds.empty()) {
        s.firstAdMedian = Percentile(firstAds, 50);
        s.firstAdP90 = Percentile(firstAds, 90);
    }
    if (!firstInterstitials.empty()) {
        s.firstInterstitialMedian = Percentile(firstInterstitials, 50);
        s.firstInterstitialP90 = Percentile(firstInterstitials, 90);
    }
    if (!gaps.empty()) {
        s.shortestGap = *std::min_element(gaps.begin(), gaps.end());
        s.medianGap = Percentile(gaps, 50);
    }
    if (s.playSeconds > 0) {
        s.fullScreenPer10Min = s.fullScreenAds * 600.0 / s.playSeconds;
        s.shareUnderFullScreen = underAd / s.playSeconds;
        s.shareWithBanner = withBanner / s.playSeconds;
        double revenue = 0;
        // Formats without a price add nothing. Four ads at 5.0 per thousand bring 0.02, which over
        // 1800 s of play is 0.04 per hour.
        for (const auto& [format, count] : s.shownByFormat)
            if (auto it = ecpm.find(format); it != ecpm.end()) revenue += count * it->second / 1000.0;
        s.revenuePerHour = revenue * 3600.0 / s.playSeconds;
    }
    return s;
}

}  // namespace app::pacing

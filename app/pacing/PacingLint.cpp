/*
 * Looks through one played session for ad pacing that a player would notice and returns the
 * findings in time order. Check runs four independent passes over the timeline's ads, ad decisions
 * and banner spans, and a shared helper stamps each finding with the session's config, profile and
 * seed. The timeline is left unchanged.
 */
#include "app/pacing/PacingLint.h"

#include <algorithm>
#include <cstdio>

namespace app::pacing {

namespace {
std::string Describe(const SessionTimeline::Ad& ad) {
    return ad.format + " (" + ad.kind + ")";
}

std::string Seconds(double s) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f s", s);
    return text;
}
}  // namespace

const char* PacingLint::Title(Kind kind) {
    switch (kind) {
        case Kind::CloseAds:
            return "full-screen ads close together";
        case Kind::RewardedNeverShown:
            return "rewarded request granted, never shown";
        case Kind::BannerUnderAd:
            return "top banner visible under a full-screen ad";
        case Kind::AdInFirstSession:
            return "full-screen ad early in a first session";
    }
    return "";
}

std::vector<PacingLint::Entry> PacingLint::Check(const SessionTimeline& s, bool firstSession) const {
    std::vector<Entry> out;
    auto add = [&](Kind kind, double t, std::string text) {
        out.push_back({kind, s.config, s.profile, s.seed, t, std::move(text)});
    };
    // Compares neighbours as stored, so the ads have to be in start order. With a gap of 10, an ad
    // ending at 100 s and the next starting at 106 s leave 6 s and are listed.
    for (size_t i = 1; i < s.ads.size(); ++i) {
        const double between = s.ads[i].start - s.ads[i - 1].end;
        if (between < gap)
            add(Kind::CloseAds, s.ads[i].start,
                Describe(s.ads[i]) + " " + Seconds(between) + " after " + Describe(s.ads[i - 1]) + " closed");
    }
    for (const SessionTimeline::Decision& d : s.decisions)
        if (d.format == "rewarded" && d.granted && !d.shown)
            add(Kind::RewardedNeverShown, d.t, "granted, and no rewarded video came on screen");
    for (const SessionTimeline::Ad& ad : s.ads) {
        for (auto [from, to] : s.banner) {
            // A banner up from 20 to 50 and an ad from 45 to 75 give 50 - 45 = 5 s; spans that
            // don't meet give a negative number.
            const double overlap = std::min(to, ad.end) - std::max(from, ad.start);
            if (overlap > 0.01) {
                add(Kind::BannerUnderAd, std::max(from, ad.start),
                    "banner on screen for " + Seconds(overlap) + " of " + Describe(ad));
                // One entry per ad, even if several banner spans meet it.
                break;
            }
        }
    }
    if (firstSession)
        for (const SessionTimeline::Ad& ad : s.ads)
            if (ad.start < firstSeconds)
                add(Kind::AdInFirstSession, ad.start, Describe(ad) + " at " + Seconds(ad.start));
    // Findings at the same second keep the order of the passes above.
    std::stable_sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) { return a.t < b.t; });
    return out;
}

}  // namespace app::pacing

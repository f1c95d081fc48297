#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/pacing/PacingStats.h"

namespace app::pacing {

// Resamples a profile's sessions with replacement, drawn from a fixed seed so that a report is
// reproducible. Paired: with two configurations, one draw picks the same players under both, so
// the spread of B - A is that of the configurations, not of the players.
class Bootstrap {
public:
    struct Interval {
        double low = 0, high = 0;  // the 2.5th and 97.5th percentiles
        bool Includes(double v) const { return low <= v && v <= high; }
    };
    using Stat = std::function<std::optional<double>(const PacingStats&)>;

    // `b` empty: one configuration. Otherwise a[i] and b[i] are the same player.
    Bootstrap(std::vector<const SessionTimeline*> a, std::vector<const SessionTimeline*> b, uint32_t seed,
              const std::map<std::string, double>& ecpm, int replicates = 1000);

    // Of the statistic under A (or, `ofB`, under B).
    std::optional<Interval> Of(const Stat& stat, bool ofB = false) const;
    // Of the statistic's B - A.
    std::optional<Interval> Difference(const Stat& stat) const;

private:
    static std::optional<Interval> Spread(std::vector<double> values, size_t replicates);
    std::vector<PacingStats> a_, b_;  // one per replicate
};

}  // namespace app::pacing

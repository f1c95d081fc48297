/*
 * Estimates how far a pacing figure could vary by redrawing the sessions with replacement,
 * computing PacingStats for each redraw and taking the 2.5th and 97.5th percentiles of the figure.
 * The constructor does all the drawing; Of and Difference only read the stored replicates and pass
 * their values to Spread.
 */
#include "app/pacing/Bootstrap.h"

#include <random>

namespace app::pacing {

Bootstrap::Bootstrap(std::vector<const SessionTimeline*> a, std::vector<const SessionTimeline*> b,
                     uint32_t seed, const std::map<std::string, double>& ecpm, int replicates) {
    const bool paired = !b.empty();
    // Returning here leaves no replicates, so later intervals are nullopt. It also keeps a.size()
    // - 1 below from wrapping around on an empty set.
    if (a.empty() || (paired && a.size() != b.size())) return;
    std::mt19937 rng(seed);
    std::uniform_int_distribution<size_t> pick(0, a.size() - 1);
    std::vector<const SessionTimeline*> drawA(a.size()), drawB(paired ? b.size() : 0);
    for (int r = 0; r < replicates; ++r) {
        for (size_t i = 0; i < a.size(); ++i) {
            size_t k = pick(rng);
            drawA[i] = a[k];
            // The same index picks from both sets, so pairs stay together: picks 2, 0, 2 give
            // a[2], a[0], a[2] and b[2], b[0], b[2].
            if (paired) drawB[i] = b[k];
        }
        a_.push_back(PacingStats::Of(drawA, ecpm));
        if (paired) b_.push_back(PacingStats::Of(drawB, ecpm));
    }
}

std::optional<Bootstrap::Interval> Bootstrap::Spread(std::vector<double> values, size_t replicates) {
    // A replicate without the figure (no session had a full-screen ad) leaves the interval open.
    if (values.empty() || values.size() < replicates) return std::nullopt;
    return Interval{Percentile(values, 2.5), Percentile(values, 97.5)};
}

std::optional<Bootstrap::Interval> Bootstrap::Of(const Stat& stat, bool ofB) const {
    const std::vector<PacingStats>& from = ofB ? b_ : a_;
    std::vector<double> values;
    for (const PacingStats& s : from)
        if (std::optional<double> v = stat(s)) values.push_back(*v);
    return Spread(std::move(values), from.size());
}

std::optional<Bootstrap::Interval> Bootstrap::Difference(const Stat& stat) const {
    std::vector<double> values;
    for (size_t r = 0; r < a_.size() && r < b_.size(); ++r) {
        std::optional<double> va = stat(a_[r]), vb = stat(b_[r]);
        if (va && vb) values.push_back(*vb - *va);
    }
    // Without a second set b_ is empty, so no values are gathered and the result is nullopt.
    return Spread(std::move(values), std::min(a_.size(), b_.size()));
}

}  // namespace app::pacing

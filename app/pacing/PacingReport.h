#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/pacing/Bootstrap.h"
#include "app/pacing/PacingLint.h"
#include "app/pacing/PacingStats.h"
#include "app/pacing/SessionTimeline.h"

namespace app::pacing {

// The lab's findings: what was studied, one table per player profile (a column per
// configuration and, with two, their difference with its interval), the requests and refusals
// behind the figures, the lint and the sweeps; for the terminal, and as a self-contained page
// with the same tables, per-session distributions, timelines and charts.
struct PacingReport {
    enum class Unit { Seconds, Count, Rate, Share, Money };
    struct Row {
        const char* label;
        Unit unit;
        Bootstrap::Stat value;
        bool distribution = false;  // drawn per session on the page
    };
    static const std::vector<Row>& Rows();

    struct Group {
        std::string profile;  // name
        std::string label;
        PacingStats a;
        std::optional<PacingStats> b;
        std::vector<const SessionTimeline*> sessionsA, sessionsB;  // paired by player
        std::shared_ptr<Bootstrap> bootstrap;
    };
    struct SweepPoint {
        std::string value;
        PacingStats stats;
        std::shared_ptr<Bootstrap> bootstrap;
    };
    struct Sweep {
        std::string key;
        std::vector<std::string> values;  // the base's own value first
        // [profile][value]
        std::vector<std::pair<std::string, std::vector<SweepPoint>>> profiles;
    };

    std::string configA, configB;                   // file names as given; B empty without --against
    std::vector<std::string> changesA, changesB;    // effective values that differ from the defaults
    std::vector<std::string> parameterDifferences;  // B - A, parameter by parameter
    std::vector<std::string> warnings;
    std::string revenueSource;  // where the revenue figures come from
    int sessionsPerProfile = 0;
    double minutes = 0;
    uint32_t seed = 0;
    bool partial = false;  // stopped before every session had played
    std::string partialNote;
    double lintGap = 10, lintFirstSeconds = 60;
    std::vector<Group> groups;
    std::vector<SessionTimeline> sessions;  // A and B
    std::vector<PacingLint::Entry> lint;
    std::vector<Sweep> sweeps;

    std::string Text() const;
    std::string Html() const;
};

}  // namespace app::pacing

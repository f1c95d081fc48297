#pragma once
#include <optional>
#include <string>
#include <vector>

#include "app/pacing/PacingStats.h"
#include "app/pacing/SessionTimeline.h"

namespace app::pacing {

// The lab's findings: one table per player profile (a column per configuration and, with two,
// their difference) for the terminal, and a self-contained page with the same tables and a
// timeline per session.
struct PacingReport {
    struct Group {
        std::string profile;  // name
        std::string label;
        PacingStats a;
        std::optional<PacingStats> b;
    };

    std::string configA, configB;  // file names as given; B empty without --against
    int sessionsPerProfile = 0;
    double minutes = 0;
    uint32_t seed = 0;
    std::vector<Group> groups;
    std::vector<SessionTimeline> sessions;

    std::string Text() const;
    std::string Html() const;
};

}  // namespace app::pacing

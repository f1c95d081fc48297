#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "app/pacing/SessionTimeline.h"

namespace app::pacing {

// What a maker would want to know of a session before shipping its configuration.
struct PacingLint {
    enum class Kind { CloseAds, RewardedNeverShown, BannerUnderAd, AdInFirstSession };
    struct Entry {
        Kind kind;
        std::string config, profile;
        uint32_t seed = 0;
        double t = 0;  // seconds from the session's start
        std::string text;
    };

    double gap = 10;           // full-screen ads closer than this (seconds of play between them)
    double firstSeconds = 60;  // a full-screen ad this early in a first session
    static const char* Title(Kind kind);

    // A first session: the profile plays a fresh install.
    std::vector<Entry> Check(const SessionTimeline& session, bool firstSession) const;
};

}  // namespace app::pacing

#pragma once
#include <limits>
#include <string>

#include "platform/engine/Routine.h"

namespace app {

class Autopilot;

// The longest stretch of game time a command line may ask for (--seconds, endless:SECONDS,
// player:PROFILE:SECONDS): about 11.5 days, far beyond any soak, well inside every clock.
constexpr double kMaxRunSeconds = 1'000'000;

// One kind of autopilot session: its script, run as a routine on the autopilot.
class SessionPlan {
public:
    virtual ~SessionPlan() = default;
    virtual std::string Describe() const = 0;
    virtual engine::Routine Play(Autopilot& pilot) = 0;
    // Game seconds after which the session has failed if it has not ended.
    virtual float TimeLimit() const = 0;
    // A session of a set length ends as reached at this real time (seconds since start), with
    // this summary; others end when their script does.
    virtual double PlayUntil() const { return std::numeric_limits<double>::infinity(); }
    virtual std::string PlayedSummary() const { return {}; }
};

}  // namespace app

#pragma once
#include "app/autopilot/SessionPlan.h"

namespace app {

// The endless run for a number of seconds of game time: steers lanes towards pickups and away
// from traffic, boosts when the bar allows, retries when the fuel runs out, then goes home.
class EndlessPlan : public SessionPlan {
public:
    explicit EndlessPlan(double seconds) : seconds_(seconds) {}
    std::string Describe() const override;
    engine::Routine Play(Autopilot& pilot) override;
    float TimeLimit() const override { return static_cast<float>(seconds_ * 3 + 300); }

    // The run itself, from inside "Rozarov Edazo" (the tour uses it too).
    static engine::Routine Run(Autopilot& pilot, double seconds);

private:
    double seconds_;
};

}  // namespace app

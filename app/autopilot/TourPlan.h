#pragma once
#include "app/autopilot/SessionPlan.h"

namespace app {

// The makers' walk through the whole game: start-up, menu with rewarded videos until the cash
// covers vehicle 1, the showroom (buys vehicle 1), career level 1 to its completion, the next
// level, home, 60 s of the endless run, home again.
class TourPlan : public SessionPlan {
public:
    std::string Describe() const override { return "tour of the whole game"; }
    engine::Routine Play(Autopilot& pilot) override;
    float TimeLimit() const override { return 1800; }
};

}  // namespace app

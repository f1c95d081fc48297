#pragma once
#include "app/autopilot/SessionPlan.h"

namespace app {

// The career pause card as a player meets it: from the menu into level 1, the mission started
// and a moment of driving, then the pause control. The goal is the card up with the rectangle
// banner on screen clear of every one of its buttons; the session ends a moment later, the card
// still up (for a screenshot of it).
class PausePlan : public SessionPlan {
public:
    std::string Describe() const override { return "the pause card of career level 1"; }
    engine::Routine Play(Autopilot& pilot) override;
    float TimeLimit() const override { return 300.0f; }
};

}  // namespace app

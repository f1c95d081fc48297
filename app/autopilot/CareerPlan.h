#pragma once
#include "app/autopilot/SessionPlan.h"

namespace app {

// One career level from the main menu: picks the level, drives to the passenger, waits for
// boarding, follows the route to the destination; the goal is the completion panel. A level
// still locked is reached as a player reaches it: the levels before it are played first.
class CareerPlan : public SessionPlan {
public:
    explicit CareerPlan(int level) : level_(level) {}
    std::string Describe() const override;
    engine::Routine Play(Autopilot& pilot) override;
    float TimeLimit() const override { return 900.0f * static_cast<float>(level_); }

    // From the level selection screen: plays level `level` (1-based) to its completion panel.
    static engine::Routine PlayLevel(Autopilot& pilot, int level);
    // Inside "GamePlay": drives the level now loaded to its completion panel. When the time runs
    // out the session has failed, unless `failed` is given: then it is set and the fail panel
    // stays up.
    static engine::Routine Drive(Autopilot& pilot, bool* failed = nullptr);

private:
    int level_;
};

}  // namespace app

#pragma once
#include "app/autopilot/SessionPlan.h"

namespace app {

// A crash in career level 1, as a careless player makes one: from the menu into the level,
// full throttle, then hard right off the road until the vehicle hits a building. The goal is
// the level's crash feedback answering the impact; the session ends a moment later, while the
// sparks still fly (for a screenshot of it).
class CrashPlan : public SessionPlan {
public:
    std::string Describe() const override { return "a crash in career level 1"; }
    engine::Routine Play(Autopilot& pilot) override;
    float TimeLimit() const override { return 300.0f; }
};

}  // namespace app

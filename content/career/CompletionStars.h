#pragma once
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"

namespace content::career {

// The completion panel's stars, earned by the time left on the countdown when the passenger
// was delivered: three with at least half of the level's time limit left, two with at least a
// quarter, one otherwise.
class CompletionStars : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::SceneObject>> stars;  // in order; the first `count` are shown

    void OnEnable() override;

    static int StarsFor(float secondsLeft, float limit);
};

}  // namespace content::career

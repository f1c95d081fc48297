#pragma once
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Transform.h"

namespace vehicle {

// The showroom's slow turn around the vehicle on show: while enabled it moves its object
// (the vehicle camera) on a circle around `pivot`, or around the active player vehicle when
// no pivot is set, looking at it. Switch it off to hand the camera back to the chase view.
class ShowroomOrbit : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> pivot;
    float distance = 5.5f;
    float height = 1.8f;
    float degreesPerSecond = 20.0f;  // real time, so a paused clock does not stop the show
    float angle = 30.0f;             // degrees around the pivot, 0 in front of it

    void LateUpdate() override;
};

}  // namespace vehicle

#pragma once
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Transform.h"
#include "platform/engine/Vector3.h"

namespace vehicle {

// Turns the wheels of a vehicle that no physics poses (one moved by its game code) from how
// its object travels: each frame every wheel rolls about its local x by the distance covered
// along the object's nose, and the fork steers by the angle of the object's path, so that a
// sideways move shows as a turn of the front wheel.
class WheelRoller : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::Transform>> wheels;
    engine::Ref<engine::Transform> fork;  // turned about its local y; carries the front wheel
    float radius = 0.3f;
    float maxSteer = 25.0f;  // degrees

    float spin() const { return spin_; }    // degrees rolled so far, modulo 360
    float steer() const { return steer_; }  // degrees, positive to the right

    void OnEnable() override;
    void LateUpdate() override;

private:
    engine::Vector3 last_;
    bool placed_ = false;
    float spin_ = 0;
    float steer_ = 0;
};

}  // namespace vehicle

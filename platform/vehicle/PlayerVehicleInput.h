#pragma once
#include "platform/engine/Behaviour.h"
#include "platform/vehicle/VehicleInput.h"

namespace vehicle {

// Feeds the player's controls into the vehicle it sits on while that vehicle is the active
// player vehicle and can be controlled: arrows or W/A/S/D (throttle, brake, steering), Space
// (handbrake), combined with the on-screen pedals. Leaves a vehicle that an enabled
// VehicleAutopilot drives alone. Every vehicle template carries one.
class PlayerVehicleInput : public engine::Behaviour {
public:
    void Update() override;
};

// The on-screen pedals and steering buttons of the current world. Bound to the driving
// screen's buttons (press and release operations); PlayerVehicleInput adds them to the keys.
class PedalControls : public engine::Behaviour {
public:
    void PressThrottle() { State().throttle = 1; }
    void ReleaseThrottle() { State().throttle = 0; }
    void PressBrake() { State().brake = 1; }
    void ReleaseBrake() { State().brake = 0; }
    void PressLeft() { State().steer = -1; }
    void PressRight() { State().steer = 1; }
    void ReleaseSteer() { State().steer = 0; }
    void PressHandbrake() { State().handbrake = true; }
    void ReleaseHandbrake() { State().handbrake = false; }
    void OnDisable() override { State() = VehicleInput{}; }

    static VehicleInput& State();
};

}  // namespace vehicle

#pragma once
#include "platform/engine/Behaviour.h"
#include "platform/vehicle/VehicleInput.h"

namespace vehicle {

// Feeds the player's controls into the active player vehicle every frame while enabled and
// that vehicle can be controlled: arrows or W/A/S/D (throttle, brake, steering), Space
// (handbrake), combined with the on-screen pedals. Leaves a vehicle that an enabled
// VehicleAutopilot drives alone. A scene where the player drives places one (anywhere); a
// scene with its own controls or a scripted driver leaves it out, so that one writer owns
// the vehicle's input.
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

#pragma once
#include "platform/engine/Behaviour.h"
#include "platform/vehicle/VehicleInput.h"

namespace vehicle {

class VehicleController;

// Feeds the player's controls into the active player vehicle every frame while enabled and
// that vehicle can be controlled: arrows or W/A/S/D (throttle, brake, steering), Space
// (handbrake), combined with the on-screen pedals. Leaves a vehicle that an enabled
// VehicleAutopilot drives alone. A scene where the player drives places one (anywhere); a
// scene with its own controls or a scripted driver leaves it out, so that one writer owns
// the vehicle's input.
//
// Keys and steering buttons are all or nothing, so the steering they give moves as a stick
// would: towards the held side over `steerRiseSeconds`, back to the middle (or through it to
// the other side) over `steerReturnSeconds`, and never further than `SteerLimit` of the
// vehicle's speed. A short tap then bends the path by a lane's width instead of a corner's.
class PlayerVehicleInput : public engine::Behaviour {
public:
    float steerRiseSeconds = 0.4f;     // from the middle to full lock
    float steerReturnSeconds = 0.12f;  // from full lock to the middle
    float steerAtTopSpeed = 0.3f;      // the steering's limit at the vehicle's top speed

    // How far the keys may steer (0..1) at `forwardSpeed` (m/s) of a vehicle whose top speed
    // is `topSpeed` (m/s): all the way at a walk, down to steerAtTopSpeed at the top.
    float SteerLimit(float forwardSpeed, float topSpeed) const;
    float steer() const { return steer_; }  // what the keys steer now

    void Update() override;
    void OnDisable() override { steer_ = 0; }

private:
    float steer_ = 0;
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

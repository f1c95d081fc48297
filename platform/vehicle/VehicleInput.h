#pragma once

namespace vehicle {

// What the driver asks of a vehicle this step. Written by whoever drives it (keyboard or
// on-screen pedals, an autopilot) and read by VehicleController at every physics step.
struct VehicleInput {
    float throttle = 0;  // 0..1
    float brake = 0;     // 0..1; held at a standstill it reverses (VehicleController::autoReverse)
    float steer = 0;     // -1 full left .. 1 full right
    bool handbrake = false;
};

}  // namespace vehicle

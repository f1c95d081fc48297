#pragma once
#include "platform/engine/System.h"
#include "platform/vehicle/VehicleInput.h"

namespace vehicle {

// What the on-screen pedals hold down in the current run.
struct PedalState : engine::System {
    VehicleInput pedals;
};

}  // namespace vehicle

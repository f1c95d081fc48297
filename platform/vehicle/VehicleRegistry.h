#pragma once
#include "platform/engine/Ref.h"
#include "platform/engine/System.h"
#include "platform/vehicle/Vehicles.h"

namespace vehicle {

class VehicleController;

// The package's state of the current run.
struct VehicleRegistry : engine::System {
    bool templatesRegistered = false;
    engine::Ref<VehicleController> player;
    TemplateDecorator decorator;  // what the game adds to every vehicle template
};

}  // namespace vehicle

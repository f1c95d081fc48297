#pragma once
#include <functional>
#include <vector>

#include "platform/engine/Quaternion.h"
#include "platform/engine/Vector3.h"

namespace engine {
class SceneObject;
}

namespace vehicle {

class VehicleController;

// The package's entry points: the selectable vehicles (object templates, built on first use
// from the catalogue), spawning, and the registered player vehicle of the current world.

int TemplateCount();
// The template roots in showroom order (inactive trees; spawn copies them).
std::vector<VehicleController*> VehicleTemplates();
VehicleController* VehicleTemplate(int index);  // null when out of range

// Copies a template into the scene being built or the active one.
VehicleController* Spawn(const VehicleController& vehicleTemplate, engine::Vector3 position,
                         engine::Quaternion rotation, bool registerAsPlayer, bool controllable,
                         bool engineRunning);
VehicleController* Spawn(int templateIndex, engine::Vector3 position, engine::Quaternion rotation,
                         bool registerAsPlayer, bool controllable, bool engineRunning);

// The player vehicle: the one the vehicle camera follows and that player input drives.
void RegisterPlayerVehicle(VehicleController* vehicle);
void RegisterPlayerVehicle(VehicleController* vehicle, bool controllable, bool engineRunning);
void DeRegisterPlayerVehicle();
VehicleController* ActivePlayerVehicle();  // null when none is registered or it was destroyed
void SetActivePlayerVehicle(VehicleController* vehicle);

// Lets the game add its own parts to every template as it is built (seated figures, markers).
// Applies to templates built afterwards; cleared with the rest of the process state in tests.
using TemplateDecorator = std::function<void(engine::SceneObject& root, int index)>;
void SetTemplateDecorator(TemplateDecorator decorator);

}  // namespace vehicle

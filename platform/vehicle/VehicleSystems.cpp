/*
 * Adds the package's three systems to the given world; the registry among them is what Registry()
 * in Vehicles.cpp later looks up.
 */
#include "platform/vehicle/VehicleSystems.h"

#include "platform/engine/InstallSystem.h"
#include "platform/vehicle/CameraObstacle.h"
#include "platform/vehicle/PedalState.h"
#include "platform/vehicle/VehicleRegistry.h"

namespace vehicle {

void InstallSystems(engine::World& world) {
    engine::InstallSystem<VehicleRegistry>(world);
    engine::InstallSystem<PedalState>(world);
    engine::InstallSystem<CameraObstacles>(world);
}

}  // namespace vehicle

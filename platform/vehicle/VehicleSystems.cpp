#include "platform/vehicle/VehicleSystems.h"

#include "platform/engine/World.h"
#include "platform/vehicle/CameraObstacle.h"
#include "platform/vehicle/PedalState.h"
#include "platform/vehicle/VehicleRegistry.h"

namespace vehicle {

void InstallSystems(engine::World& world) {
    world.InstallSystem<VehicleRegistry>();
    world.InstallSystem<PedalState>();
    world.InstallSystem<CameraObstacles>();
}

}  // namespace vehicle

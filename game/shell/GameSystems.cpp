/*
 * Hands the new world first to the service layer's installer, then to the vehicle package's.
 */
#include "game/shell/GameSystems.h"

#include "platform/vehicle/VehicleSystems.h"
#include "services/ServiceSystems.h"

void InstallGameSystems(engine::World& world) {
    Tarnwick::InstallSystems(world);
    vehicle::InstallSystems(world);
}

#include "game/career/LookAtRickshaw.h"

#include "game/career/MovePosition.h"
#include "platform/vehicle.h"

namespace {
// The boarding marker of the player's vehicle; null until the level has spawned one.
engine::SceneObject* BoardingMarker() {
    vehicle::VehicleController* car = vehicle::ActivePlayerVehicle();
    MovePosition* marker = car ? car->GetComponentInChildren<MovePosition>() : nullptr;
    return marker ? marker->gameObject() : nullptr;
}
}  // namespace

void LookAtRickshaw::Start() {
    startpoint = transform();
    // The level controller may start after the passengers: then the marker is found once the
    // vehicle exists.
    target = BoardingMarker();
}

void LookAtRickshaw::FixedUpdate() {
    if (!target) target = BoardingMarker();
    if (!target || !startpoint) return;
    startpoint->LookAt(*target->transform());
}

#include "game/career/LookAtRickshaw.h"

#include "game/career/MovePosition.h"
#include "platform/vehicle.h"

void LookAtRickshaw::Start() {
    startpoint = transform();
    target = vehicle::ActivePlayerVehicle()->GetComponentInChildren<MovePosition>()->gameObject();
}

void LookAtRickshaw::FixedUpdate() {
    startpoint->LookAt(*target->transform());
}

/*
 * Start looks up the vehicle and both markers, then FixedUpdate moves the passenger toward one
 * marker while facing the other. Touching a collider with a door tag ends the walk, attaches the
 * passenger to the vehicle and schedules IdleSit, which shows the panel and tells the parking
 * trigger.
 */
#include "game/career/startrun.h"

#include <algorithm>

#include "game/career/CareerNames.h"
#include "game/career/MovePosition.h"
#include "game/career/ParkingTrigger.h"
#include "platform/engine/ObjectApi.h"
#include "platform/engine/Time.h"
#include "platform/engine/animation/Animator.h"
#include "platform/engine/physics/Collider.h"
#include "platform/vehicle.h"

void startrun::Start() {
    // Set by the scene; a missing one is named once here.
    Required(Passengerinfopanel, "Passengerinfopanel");
    if (walkrun) walking = true;
    // Needs an active player vehicle with a MovePosition among its children by the time this runs.
    vehicle::VehicleController* car = vehicle::ActivePlayerVehicle();
    Rickshaw = car->gameObject();
    target = car->GetComponentInChildren<MovePosition>()->transform();
    startpoint = transform();
    endpoint = engine::FindObjectOfType<MovePosition>()->transform();
}

void startrun::FixedUpdate() {
    if (!walking) return;
    GetComponent<engine::Animator>()->Play("Walk");
    startpoint->LookAt(*target);
    // At speed 1 and a 0.02 s step the share is 0.02, so the walk slows as the gap closes; the
    // clamp keeps a long step from overshooting the marker.
    const float share = std::clamp(speed * engine::Time::deltaTime(), 0.0f, 1.0f);
    startpoint->SetPosition(engine::Vector3::Lerp(startpoint->position(), endpoint->position(), share));
}

void startrun::OnTriggerEnter(engine::Collider& other) {
    // Not yet called to the vehicle (a vehicle brushing past a waiting passenger).
    if (!Rickshaw) return;
    const char* state = nullptr;
    if (other.CompareTag(CareerNames::kLeftDoorTag))
        state = "EnterRickshawL";
    else if (other.CompareTag(CareerNames::kRightDoorTag))
        state = "EnterRickshawR";
    else
        return;
    walkrun = false;
    // Otherwise FixedUpdate would play Walk over the boarding animation and pull the passenger
    // away from its place on the vehicle.
    walking = false;
    GetComponent<engine::Animator>()->Play(state);
    transform()->SetParent(Rickshaw->transform());
    Invoke(&startrun::IdleSit, kSitDelay, "IdleSit");
}

void startrun::IdleSit() {
    Passengerinfopanel->SetActive(true);
    ParkingTrigger::instance->Wait();
}

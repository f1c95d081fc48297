/*
 * Runs a pickup in two steps that share playerCar. OnTriggerEnter stores the vehicle, freezes it,
 * starts the passenger moving and turns on the route and destination. Wait then swaps the
 * passenger for a seated figure and unfreezes the same vehicle, so it must come after that
 * contact.
 */
#include "game/career/ParkingTrigger.h"

#include "game/career/CareerNames.h"
#include "game/career/DummyCharacters.h"
#include "game/career/LookAtRickshaw.h"
#include "game/career/startrun.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/vehicle.h"

void ParkingTrigger::Awake() {
    instance = this;
}

int ParkingTrigger::SeatIndexFor(int32_t value) {
    // For example, 3 gives index 2, while 0 and 7 both give 4, so Dummys needs five entries.
    return value >= 1 && value <= 4 ? value - 1 : 4;
}

void ParkingTrigger::OnTriggerEnter(engine::Collider& other) {
    if (!other.CompareTag(CareerNames::kPlayerTag)) return;
    Passenger->GetComponent<startrun>()->SetEnabled(true);
    Passenger->GetComponent<LookAtRickshaw>()->SetEnabled(false);
    Passenger->GetComponent<engine::AudioSource>()->SetEnabled(false);

    playerCar = vehicle::ActivePlayerVehicle();
    // A kinematic body is not moved by forces, so the vehicle stays put until Wait clears the
    // flag.
    playerCar->GetComponent<engine::Rigidbody>()->isKinematic = true;

    pathgenerator->SetActive(true);
    Destination->SetActive(true);
    gameObject()->SetActive(false);
}

void ParkingTrigger::Wait() {
    Passenger->SetActive(false);
    DummyCharacters* seats = playerCar->GetComponent<DummyCharacters>();
    seats->Dummys[static_cast<size_t>(SeatIndexFor(charactervalue))]->SetActive(true);
    playerCar->GetComponent<engine::Rigidbody>()->isKinematic = false;
}

void ParkingTrigger::Start() {
    // Set by the scene; a missing one is named once here.
    Required(Passenger, "Passenger");
    Required(Destination, "Destination");
    Required(pathgenerator, "pathgenerator");
}

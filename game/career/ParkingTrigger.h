#pragma once
#include <cstdint>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"

namespace vehicle {
class VehicleController;
}

// A level's pickup zone. The player's vehicle entering it is held still while the waiting
// passenger walks over and boards; route guidance and the destination come on at the same
// time. The zone switches itself off once used.
class ParkingTrigger : public engine::Behaviour {
public:
    static inline engine::Ref<ParkingTrigger> instance;  // the pickup zone created last

    // Set in the scene.
    engine::Ref<engine::SceneObject> Passenger;      // carries startrun (disabled), LookAtRickshaw, audio
    engine::Ref<engine::SceneObject> Destination;    // inactive until pickup
    engine::Ref<engine::SceneObject> pathgenerator;  // route guidance, inactive until pickup
    // Which seated figure the passenger becomes: 1..4 pick Dummys[0..3], anything else Dummys[4].
    int32_t charactervalue = 0;

    // Runtime.
    engine::Ref<vehicle::VehicleController> playerCar;

    void Awake() override;
    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;

    // The passenger has boarded: swap in the seated figure and release the vehicle.
    void Wait();

    static int SeatIndexFor(int32_t charactervalue);
};

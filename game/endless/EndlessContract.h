#pragma once
// The members that the endless-run components read and call on one another. Each owner derives
// from its contract, and every cross reference is typed by the contract, so that the runner,
// the run controller, the traffic manager and the helicopter compile against each other's
// contracts alone. Behaviour lives with the owners.
#include <cstdint>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Routine.h"

// The runner (`myPlayerMoves`); its object carries the tag "Player" and its position is the
// runner's place on the road (z = distance along the road).
class RunnerContract : public engine::Behaviour {
public:
    float mySpeed = 0.0f;      // forward distance per physics step while not boosting
    bool canMove = true;       // while false the runner does not move
    bool DestroyNow = false;   // the destroyer zone is active
    bool doubleSpeed = false;  // boosting

    virtual void useBoost() = 0;
    virtual void TurnOffBoost() = 0;
    virtual void GoBack() = 0;
    virtual void resumeSpeed() = 0;
};

// The run controller (`myGameController`).
class RunControllerContract : public engine::Behaviour {
public:
    bool canFly = true;  // the rescue helicopter may be sent

    virtual void reFillTank() = 0;
    virtual void pickCoin() = 0;
    virtual void AddBoost(float amount) = 0;
    virtual void flyHeli() = 0;
    virtual void BravoGift() = 0;
};

// The traffic manager (`myTrafficManager`).
class TrafficContract : public engine::Behaviour {
public:
    int32_t TrafficDensity = 1;  // target number of traffic cars on the road

    // The caller starts the routine on the traffic manager, so that it stops with it.
    virtual engine::Routine checkDensity() = 0;
    virtual void spawnFuel() = 0;
};

// The rescue helicopter (`HeliController`); showing its object starts one flight.
class HeliContract : public engine::Behaviour {
public:
    int32_t i = 0;  // drops collected so far, and the index of the drop carried next
};

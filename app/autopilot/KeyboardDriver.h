#pragma once
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"

namespace content::career {
class CareerDriver;
}

namespace app {

// Drives the career vehicle with the keyboard's keys, as a player would: a career driver plans
// steering, throttle and brake, and the keys are pressed in proportion (a key held on a share of
// the frames equal to the wanted amount).
class KeyboardDriver : public engine::Behaviour {
public:
    enum class Phase { ToPickup, Boarding, ToDestination, Arrived };
    Phase phase() const;

    void Awake() override;
    void Update() override;
    void OnDisable() override;

private:
    void Key(int slot, bool down);

    engine::Ref<content::career::CareerDriver> planner_;
    float carry_[3] = {};  // steering, throttle, brake
    bool held_[5] = {};    // left, right, up, down, space
};

}  // namespace app

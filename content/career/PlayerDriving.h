#pragma once
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"

namespace content {
class HoldButton;
}

namespace content::career {

// The player's hands on the registered player vehicle: arrow keys or WASD (Space for the
// handbrake) and the on-screen pedals and steering buttons. It writes the vehicle's input
// every frame while enabled; a scripted driver switches it off.
class PlayerDriving : public engine::Behaviour {
public:
    engine::Ref<HoldButton> accelerator, brake, left, right;

    void Update() override;
};

}  // namespace content::career

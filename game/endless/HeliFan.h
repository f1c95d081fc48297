#pragma once
#include "platform/engine/Behaviour.h"

// The helicopter's rotor: spins by a fixed angle per frame at 60 frames per second, on the game clock.
class HeliFan : public engine::Behaviour {
public:
    static constexpr float kDegreesPerFrame = 10.0f;  // at 60 frames per second

    void Update() override;
};

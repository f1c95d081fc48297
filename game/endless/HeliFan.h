#pragma once
#include "platform/engine/Behaviour.h"

// The helicopter's rotor: spins by a fixed angle every frame.
class HeliFan : public engine::Behaviour {
public:
    static constexpr float kDegreesPerFrame = 10.0f;

    void Update() override;
};

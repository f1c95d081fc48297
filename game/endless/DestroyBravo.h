#pragma once
#include "platform/engine/Behaviour.h"

// A reward object shown for a collected helicopter drop: gone one second of game time after it
// appears.
class DestroyBravo : public engine::Behaviour {
public:
    static constexpr float kLifetime = 1.0f;

    void OnEnable() override;
};

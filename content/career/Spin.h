#pragma once
#include "platform/engine/Behaviour.h"

namespace content::career {

// Turns its object steadily about the world's up axis (coins, markers).
class Spin : public engine::Behaviour {
public:
    float degreesPerSecond = 120.0f;
    void Update() override;
};

}  // namespace content::career

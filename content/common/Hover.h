#pragma once
#include "platform/engine/Behaviour.h"

namespace content {

// Keeps a pickup's looks alive where it floats: turns its object about the world's up axis and
// bobs it up and down around the height it started at. Put it on a child that carries only the
// looks, so the object the game moves keeps its own pose.
class Hover : public engine::Behaviour {
public:
    float degreesPerSecond = 180.0f;
    float bobHeight = 0.15f;  // metres either way
    float bobPerSecond = 1.2f;

    void Start() override;
    void Update() override;

private:
    float restY_ = 0;
    float phase_ = 0;
};

}  // namespace content

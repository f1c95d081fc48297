#pragma once
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"

namespace engine {
class RectTransform;
}

// Slides an interface element to the right at a steady rate and puts it back at its start
// every `duration` seconds, on the real-time clock (so it also runs while the game is paused).
class AnimSmoothMove : public engine::Behaviour {
public:
    // Set in the scene.
    engine::Ref<engine::RectTransform> tfObject;
    float speed = 150.0f;  // layout units per second
    float duration = 5.0f;
    float insialPosition = 0.0f;  // start x

    // Runtime.
    float elapsedTime = 0.0f;
    float resetCheck = 0.0f;

    void Start() override;
    void Update() override;
};

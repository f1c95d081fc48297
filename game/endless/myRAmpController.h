#pragma once
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"

namespace engine {
class Collider;
}

// The ramp truck: drives slowly ahead of the runner and leaves the road once 10 units behind
// it or when a traffic car touches it; only the traffic manager's fuel placement shows it again.
class myRAmpController : public engine::Behaviour {
public:
    static constexpr float kSpeedPerFrame = 0.2f;  // at 60 frames per second, on the game clock
    static constexpr float kBehindLimit = 10.0f;

    float dist = 0.0f;
    engine::Ref<engine::SceneObject> myPlayer;  // found at start

    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void HideThis();
};

#pragma once
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"

namespace engine {
class Collider;
}

// A flying coin of an explosion's burst: once shown it homes in on the runner by a fixed step
// per frame at 60 frames per second (FrameStep) and vanishes when it touches the runner.
class CoinsMovement : public engine::Behaviour {
public:
    static constexpr float kStepPerFrame = 1.0f;  // at 60 frames per second

    engine::Ref<engine::SceneObject> myPlayer;  // (scene)
    bool canMove = false;

    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
};

#pragma once
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"

// Keeps the camera `Camdistance` behind the runner along the road; its own x and y stay put.
class myCameraFolloiwScript : public engine::Behaviour {
public:
    float Camdistance = 0.0f;
    engine::Ref<engine::SceneObject> myPlayer;  // the runner; found at start when not set

    void Start() override;
    // The runner moves in physics steps, so the camera follows in the same steps.
    void FixedUpdate() override;
};

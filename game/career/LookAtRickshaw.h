#pragma once
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"

// Keeps a waiting passenger turned toward the boarding marker of the player's vehicle.
class LookAtRickshaw : public engine::Behaviour {
public:
    // Runtime.
    engine::Ref<engine::Transform> startpoint;  // own position reference
    engine::Ref<engine::SceneObject> target;    // the vehicle's boarding marker

    void Start() override;
    void FixedUpdate() override;
};

#pragma once
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"

// The passenger's walk to the held vehicle and the boarding at the door zone it reaches.
// Disabled until the vehicle enters the pickup zone.
class startrun : public engine::Behaviour {
public:
    // Set in the scene.
    float speed = 1.0f;    // share of the remaining distance per second (clamped per step)
    bool walkrun = false;  // must be set for the passenger to walk and board
    engine::Ref<engine::SceneObject> Passengerinfopanel;

    // Runtime.
    engine::Ref<engine::Transform> target;      // boarding marker of the player's vehicle (faced)
    engine::Ref<engine::Transform> startpoint;  // own position reference (moved)
    engine::Ref<engine::Transform> endpoint;    // the first boarding marker in the scenes (walked to)
    bool walking = false;
    engine::Ref<engine::SceneObject> Rickshaw;

    static constexpr float kSitDelay = 0.5f;

    void Start() override;
    void FixedUpdate() override;
    void OnTriggerEnter(engine::Collider& other) override;

    // Scheduled by name 0.5 s after the boarding animation starts.
    void IdleSit();
};

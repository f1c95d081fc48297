#pragma once
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneObject.h"

// A level's destination zone. The player's vehicle arriving is held still, the level counts as
// completed (next level unlocked, the fare paid), the driver figure leaves and the completion
// panel follows 1 s later.
class LevelCompleteTrigger : public engine::Behaviour {
public:
    static constexpr int kFare = 100;
    static constexpr float kPanelDelay = 1.0f;

    engine::Ref<engine::SceneObject> completepanel;  // set in the scene
    engine::Ref<engine::SceneObject> player;         // runtime: the vehicle's object

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;

    bool completed() const { return completed_; }

private:
    engine::Routine Complete();
    bool completed_ = false;
};

#pragma once
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"

// A trigger volume that keeps the traffic routes of its area live only while the player's
// vehicle is inside it.
class TrafficChecker : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::SceneObject>> paths;

    void Start() override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
};

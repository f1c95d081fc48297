#pragma once
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"

// Shows a fixed set of objects whenever its own object becomes active.
class SceneEnableObjs : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::SceneObject>> gameObjects;  // set in the scene

    void OnEnable() override;
    void Start() override;
};

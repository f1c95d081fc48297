#pragma once
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"

// Holds the road patches of the endless scene; no behaviour of its own.
class myTrackControllerScript : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::SceneObject>> myRoad;

    void Start() override;
};

#pragma once
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"

// The seats of the player's vehicle: the seated passenger figures (inactive until a passenger
// boards) and the driver figure, shown only in a career level.
class DummyCharacters : public engine::Behaviour {
public:
    static inline engine::Ref<DummyCharacters> instance;  // the player's vehicle's seats

    std::vector<engine::Ref<engine::SceneObject>> Dummys;  // five are used
    engine::Ref<engine::SceneObject> Driver;

    void Start() override;
};

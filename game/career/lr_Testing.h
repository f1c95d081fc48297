#pragma once
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Transform.h"

class lr_LineController;

// Hands a line controller its points when the scene starts.
class lr_Testing : public engine::Behaviour {
public:
    // Set in the scene.
    std::vector<engine::Ref<engine::Transform>> points;
    engine::Ref<lr_LineController> line;

    void Start() override;
};

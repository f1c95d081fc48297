#pragma once
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Transform.h"

namespace engine {
class LineRenderer;
}

// Keeps the line renderer on its object running through a set of scene points, every frame.
// SetUpLine must be called before the first frame.
class lr_LineController : public engine::Behaviour {
public:
    engine::Ref<engine::LineRenderer> lr;                // taken when created
    std::vector<engine::Ref<engine::Transform>> points;  // from SetUpLine

    void Awake() override;
    void Update() override;

    void SetUpLine(const std::vector<engine::Ref<engine::Transform>>& linePoints);
};

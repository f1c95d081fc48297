#pragma once
#include "platform/engine/Behaviour.h"

namespace content {

// Hides its object a fixed time of game time after each time it is shown (notices that the
// game shows and never hides itself).
class HideAfterDelay : public engine::Behaviour {
public:
    float seconds = 2.0f;

    void OnEnable() override;
    void Hide();
};

}  // namespace content

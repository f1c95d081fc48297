#pragma once
#include "platform/engine/Behaviour.h"

// Hides its own object when told to (bound to a button or an animation's end).
class HideObjects : public engine::Behaviour {
public:
    void HideThis();
};

#pragma once
#include "platform/engine/Behaviour.h"

// Holder of the career level being played; it has no instance state.
class MenuManager : public engine::Behaviour {
public:
    // 0-based index of the career level being played; indexes every per-level array. Lives for
    // the whole run, not persisted.
    static int checklevel;
};

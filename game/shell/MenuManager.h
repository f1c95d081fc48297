#pragma once
#include <cstdint>

#include "platform/engine/Behaviour.h"

// The menus' progress component. Only its static career level index is used: the 0-based
// index of the career level being played, which indexes every per-level array of the career
// scene. Process-wide for the whole run, never persisted; a fresh launch starts at 0.
class MenuManager : public engine::Behaviour {
public:
    static int32_t checklevel;
};

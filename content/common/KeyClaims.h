#pragma once
#include <array>
#include <cstdint>

#include "platform/engine/System.h"
#include "platform/engine/input/KeyCode.h"

namespace content {

// The frame in which each key last worked a control of the current run.
struct KeyClaims : engine::System {
    std::array<int64_t, engine::kKeyCodeCount> frame;
    KeyClaims() { frame.fill(-1); }
};

}  // namespace content

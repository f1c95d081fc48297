#pragma once
#include "platform/engine/Vector2.h"

namespace engine {

// A pointer transition of the current frame, in the order it happened. The mouse's left
// button is pointer kMousePointerId; touches use their finger id. The UI consumes these.
struct PointerEvent {
    enum class Kind { Down, Move, Up };
    static constexpr int kMousePointerId = -1;

    int pointerId = kMousePointerId;
    Kind kind = Kind::Move;
    Vector2 position;  // screen pixels, origin bottom-left
};

}  // namespace engine

#pragma once
#include "platform/engine/Vector2.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger on the screen as seen in the current frame. Positions are screen pixels, origin
// bottom-left, y up.
struct Touch {
    int fingerId = 0;
    Vector2 position;
    Vector2 deltaPosition;  // since the previous frame
    TouchPhase phase = TouchPhase::Began;
    int tapCount = 1;
};

}  // namespace engine

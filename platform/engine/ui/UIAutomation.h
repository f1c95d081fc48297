#pragma once
#include "platform/engine/Vector2.h"

namespace engine {

class Selectable;
class RectTransform;

// Presses controls the way a player does: through Input, at a screen point, so that blockers,
// sorting and interactability apply exactly as to a real tap. The press is seen at the next
// frame and the release at the one after (where the click happens).
class UIAutomation {
public:
    // Queues a mouse move, press and release at the screen point.
    static void Tap(Vector2 screenPoint);
    // Taps the centre of the control's rectangle. Returns whether, right now, a press there
    // would reach this control (false: covered, inactive or off-screen; the tap is queued all
    // the same, as a player's would be).
    static bool Press(const Selectable& control);
    // Whether a press at the control's centre would reach it now.
    static bool IsReachable(const Selectable& control);
    static Vector2 ScreenCenter(const RectTransform& rect);
    // Queues a press at `from`, moves to `to` and a release there (a slider drag).
    static void Drag(Vector2 from, Vector2 to, int steps = 4);
};

}  // namespace engine

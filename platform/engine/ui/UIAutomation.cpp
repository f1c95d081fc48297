/*
 * Feeds pointer input through Input, so that controls react by the same path as to a player, and
 * asks UISystem's hit test whether a press would land.
 */
#include "platform/engine/ui/UIAutomation.h"

#include <algorithm>

#include "platform/engine/api/CurrentWorld.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Selectable.h"
#include "platform/engine/ui/UISystem.h"

namespace engine {

void UIAutomation::Tap(Vector2 p) {
    Input::FeedMousePosition(p);
    Input::FeedMouseButton(0, true);
    Input::FeedMouseButton(0, false);
}

Vector2 UIAutomation::ScreenCenter(const RectTransform& rect) {
    auto c = rect.GetWorldCorners();
    return {(c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f};
}

bool UIAutomation::IsReachable(const Selectable& control) {
    auto* rt = dynamic_cast<const RectTransform*>(control.transform());
    if (!rt || !control.IsInteractable()) return false;
    // Comes before the centre is computed, so that the centre and the hit test use the same
    // layout.
    Canvas::ForceUpdateCanvases();
    return CurrentWorld::System<UISystem>().ControlAt(ScreenCenter(*rt)) == &control;
}

bool UIAutomation::Press(const Selectable& control) {
    auto* rt = dynamic_cast<const RectTransform*>(control.transform());
    if (!rt) return false;
    // Asked before the tap is queued, so the answer describes the state the call found.
    const bool reachable = IsReachable(control);
    Tap(ScreenCenter(*rt));
    return reachable;
}

void UIAutomation::Drag(Vector2 from, Vector2 to, int steps) {
    // At least one move, which also keeps the division from zero. From x 0 to 100 in 4 steps the
    // moves go to 25, 50, 75 and 100.
    steps = std::max(1, steps);
    Input::FeedMousePosition(from);
    Input::FeedMouseButton(0, true);
    for (int i = 1; i <= steps; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(steps);
        Input::FeedMousePosition(from + (to - from) * t);
    }
    Input::FeedMouseButton(0, false);
}

}  // namespace engine

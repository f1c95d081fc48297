/*
 * Turns pointer movement into lane changes: Update passes finger and mouse positions to Follow,
 * which measures them against the stroke's stored start. A stroke lives from press to release, so
 * movement without a recorded press is ignored.
 */
#include "content/endless/SwipeSteering.h"

#include <cmath>

#include "game/endless/myPlayerMoves.h"
#include "platform/engine/input/Input.h"

using namespace engine;

namespace content::endless {

namespace {
// Shares the map with the finger ids, so it must differ from them.
constexpr int kMouse = -1;
}

void SwipeSteering::Update() {
    for (const Touch& t : Input::touches()) {
        if (t.phase == TouchPhase::Began) strokes_[t.fingerId] = Stroke{t.position, false};
        Follow(t.fingerId, t.position);
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) strokes_.erase(t.fingerId);
    }
    const Vector3 mouse = Input::mousePosition();
    if (Input::GetMouseButtonDown(0)) strokes_[kMouse] = Stroke{{mouse.x, mouse.y}, false};
    if (Input::GetMouseButton(0) || Input::GetMouseButtonUp(0)) Follow(kMouse, {mouse.x, mouse.y});
    if (Input::GetMouseButtonUp(0)) strokes_.erase(kMouse);
}

void SwipeSteering::Follow(int id, Vector2 position) {
    auto it = strokes_.find(id);
    if (it == strokes_.end() || it->second.used || !runner) return;
    // At threshold 120, a stroke 130 across and 70 up fails (130 < 140), while 150 across and 70
    // up passes.
    const Vector2 d = position - it->second.start;
    // Mostly sideways strokes only: an upward flick is not a lane change.
    if (std::abs(d.x) < threshold || std::abs(d.x) < 2.0f * std::abs(d.y)) return;
    it->second.used = true;
    runner->ChangeLine(d.x > 0 ? "right" : "left");
}

}  // namespace content::endless

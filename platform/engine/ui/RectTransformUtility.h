#pragma once
#include "platform/engine/Vector2.h"
#include "platform/engine/Vector3.h"

namespace engine {

class Camera;
class RectTransform;

// Conversions between screen points and UI rectangles. Screen points are pixels, origin
// bottom-left. `camera` is null for screen-space overlay canvases (the only kind here).
class RectTransformUtility {
public:
    // Where the screen point meets the rectangle's plane, in its local space (relative to the
    // pivot). False when the plane is edge-on to the screen.
    static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                                   const Camera* camera, Vector2& localPoint);
    static bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint,
                                             const Camera* camera = nullptr);
};

}  // namespace engine

/*
 * Projects screen points onto the plane of a UI rectangle and tests them against its bounds, the
 * containment test being built on the projection.
 */
#include "platform/engine/ui/RectTransformUtility.h"

#include <cmath>

#include "platform/engine/Camera.h"
#include "platform/engine/ui/RectTransform.h"

namespace engine {

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                                              const Camera* camera, Vector2& localPoint) {
    (void)camera;  // overlay canvases only: the screen looks down the world z axis
    // Meet the rectangle's plane along the view axis, then express the point locally.
    const Vector3 n = rect.rotation() * Vector3::forward();
    const Vector3 origin{screenPoint.x, screenPoint.y, 0.0f};
    const Vector3 dir = Vector3::forward();
    const float denom = Vector3::Dot(dir, n);
    // Guards the division below, as denom nears zero when the view axis lies in the plane.
    if (std::fabs(denom) < 1e-6f) return false;
    // For an unrotated rectangle at z = 5, t is 5 and the hit keeps the screen x and y.
    const float t = Vector3::Dot(rect.position() - origin, n) / denom;
    const Vector3 hit = origin + dir * t;
    const Vector3 local = rect.InverseTransformPoint(hit);
    localPoint = {local.x, local.y};
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint,
                                                        const Camera* camera) {
    Vector2 local;
    if (!ScreenPointToLocalPointInRectangle(rect, screenPoint, camera, local)) return false;
    const Rect r = rect.rect();
    // Both sides are relative to the pivot. Edges count as inside, so a point on a shared border
    // is in both rectangles.
    return local.x >= r.xMin() && local.x <= r.xMax() && local.y >= r.yMin() && local.y <= r.yMax();
}

}  // namespace engine

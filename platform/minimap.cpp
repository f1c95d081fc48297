/*
 * Projects world points onto a map centred on the target, or on the world origin without one, and
 * lets callers retarget the current minimap.
 */
#include "platform/minimap.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/ObjectApi.h"
#include "platform/engine/SceneObject.h"

namespace minimap {

void Minimap::SetTarget(engine::SceneObject* object) {
    target = object ? object->transform() : nullptr;
}

engine::Vector2 Minimap::WorldToMap(engine::Vector3 world) const {
    engine::Transform* t = target.get();
    engine::Vector3 centre = t ? t->position() : engine::Vector3{};
    float dx = world.x - centre.x, dz = world.z - centre.z;
    if (t && rotateWithTarget) {
        // Turn the world so that the target's heading points up (+y).
        engine::Vector3 f = t->forward();
        // The angle is measured from +z towards +x. A target facing +x has c = 0 and s = 1, so a
        // point at dx = 10, dz = 0 turns to (0, 10), straight up.
        float heading = std::atan2(f.x, f.z);
        float c = std::cos(heading), s = std::sin(heading);
        float rx = dx * c - dz * s;
        float rz = dx * s + dz * c;
        dx = rx;
        dz = rz;
    }
    // Radius 80 at zoom 2 reaches 40, and the floors prevent division by zero.
    const float reach = std::max(1e-3f, viewRadius / std::max(1e-3f, zoom));
    return {dx / reach, dz / reach};
}

Minimap* Minimap::Current() {
    for (Minimap* m : engine::FindObjectsOfType<Minimap>())
        if (m->enabled()) return m;
    return nullptr;
}

bool SetTarget(engine::SceneObject* object) {
    Minimap* m = Minimap::Current();
    if (!m) return false;
    m->SetTarget(object);
    return true;
}

}  // namespace minimap

/*
 * Keeps a list of the enabled camera obstacles and casts a ray against their spheres. Obstacles
 * add themselves in OnEnable and leave in OnDisable, and FirstEntry walks the list for the nearest
 * entry point.
 */
#include "platform/vehicle/CameraObstacle.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/SceneObject.h"
#include "platform/engine/api/CurrentWorld.h"

namespace vehicle {

void CameraObstacle::OnEnable() {
    CameraObstacles::Get().live.emplace_back(this);
}

void CameraObstacle::OnDisable() {
    auto& live = CameraObstacles::Get().live;
    // Also sweeps out references whose obstacle is gone.
    std::erase_if(live, [this](const engine::Ref<CameraObstacle>& o) { return !o || o.get() == this; });
}

CameraObstacles& CameraObstacles::Get() {
    return engine::CurrentWorld::System<CameraObstacles>();
}

bool CameraObstacles::FirstEntry(engine::Vector3 origin, engine::Vector3 direction, float maxDistance,
                                 float& distance) const {
    bool found = false;
    // Starting at maxDistance makes one comparison serve both the range limit and the nearest hit.
    float nearest = maxDistance;
    for (const engine::Ref<CameraObstacle>& ref : live) {
        const CameraObstacle* o = ref.get();
        if (!o) continue;
        const engine::Vector3 c = o->transform()->TransformPoint(o->center);
        const engine::Vector3 toCentre = c - origin;
        const float r2 = o->radius * o->radius;
        if (toCentre.sqrMagnitude() <= r2) continue;  // the ray starts inside it
        const float along = engine::Vector3::Dot(toCentre, direction);
        // The centre is beside or behind the origin, and the origin is outside, so the ray cannot
        // enter.
        if (along <= 0) continue;
        const float miss2 = toCentre.sqrMagnitude() - along * along;
        if (miss2 > r2) continue;
        // With the centre 10 ahead and 3 aside and radius 5, miss2 is 9 and the entry is 10 -
        // sqrt(25 - 9) = 6.
        const float entry = along - std::sqrt(r2 - miss2);
        if (entry < nearest) {
            nearest = entry;
            found = true;
        }
    }
    if (found) distance = nearest;
    return found;
}

}  // namespace vehicle

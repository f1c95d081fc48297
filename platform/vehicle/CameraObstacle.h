#pragma once
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/System.h"
#include "platform/engine/Vector3.h"

namespace vehicle {

// Something the vehicle camera must not pass through although it has no collider (a tree's
// crown, a lamp): a sphere of `radius` around `center` (local to its object, radius in world
// units). Colliders block the camera by themselves.
class CameraObstacle : public engine::Behaviour {
public:
    engine::Vector3 center;
    float radius = 1.0f;

    void OnEnable() override;
    void OnDisable() override;
};

// The enabled camera obstacles of the current run, kept as they come and go so that the
// camera's frame step walks them without a search.
struct CameraObstacles : engine::System {
    std::vector<engine::Ref<CameraObstacle>> live;

    static CameraObstacles& Get();
    // How far from `origin` along the unit `direction` the ray first enters one of them, when
    // that is within `maxDistance`; a sphere the origin is inside does not count.
    bool FirstEntry(engine::Vector3 origin, engine::Vector3 direction, float maxDistance,
                    float& distance) const;
};

}  // namespace vehicle

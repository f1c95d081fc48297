#pragma once
#include <limits>

#include "platform/engine/Vector3.h"
#include "platform/engine/physics/RaycastHit.h"

namespace engine {

enum class QueryTriggerInteraction { Ignore, Collide };

// Scene-wide physics settings and queries of the current world.
class Physics {
public:
    static void SetGravity(Vector3 g);

    // Colliders on the two layers (SceneObject::layer, 0 to 31; they may be the same) pass
    // through each other without contacts, solid or trigger; pairs that overlap now end at
    // once. A body's solid colliders count on the layer of the body's object.
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);

    // The nearest collider along the ray within `maxDistance`; triggers count unless told.
    static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit,
                        float maxDistance = std::numeric_limits<float>::infinity(),
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
    static bool Raycast(Vector3 origin, Vector3 direction,
                        float maxDistance = std::numeric_limits<float>::infinity(),
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
};

}  // namespace engine

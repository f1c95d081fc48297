/*
 * Reaches the other side's object and transform through its collider, giving null when none is
 * set.
 */
#include "platform/engine/physics/Collision.h"

#include "platform/engine/physics/Collider.h"

namespace engine {

SceneObject* Collision::gameObject() const {
    return collider ? collider->gameObject() : nullptr;
}
Transform* Collision::transform() const {
    return collider ? collider->transform() : nullptr;
}

}  // namespace engine

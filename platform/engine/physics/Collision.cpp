/*
 * Finds the scene object behind a contact's other collider, null without one.
 */
#include "platform/engine/physics/Collision.h"

#include "platform/engine/physics/Collider.h"

namespace engine {

SceneObject* Collision::gameObject() const {
    return collider ? collider->gameObject() : nullptr;
}

}  // namespace engine

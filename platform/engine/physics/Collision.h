#pragma once
// TEMPORARY stand-in until the physics branch is merged.
#include "platform/engine/SceneObject.h"
namespace engine {
class Collider;
class Collision {
public:
    Collider* collider = nullptr;
    SceneObject* gameObject() const;
};
}  // namespace engine

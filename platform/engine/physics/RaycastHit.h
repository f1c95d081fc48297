#pragma once
#include "platform/engine/Vector3.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

// The nearest hit of a ray. `collider` is valid until it is destroyed.
struct RaycastHit {
    Vector3 point;
    Vector3 normal;
    float distance = 0;
    Collider* collider = nullptr;

    Rigidbody* rigidbody() const;
    Transform* transform() const;
};

}  // namespace engine

#pragma once
#include <vector>

#include "platform/engine/Vector3.h"

namespace engine {

class Collider;
class Rigidbody;
class SceneObject;
class Transform;

// One point where two solid colliders touch, seen from the receiving side.
struct ContactPoint {
    Vector3 point;     // world position
    Vector3 normal;    // points from the other collider towards this one
    float separation;  // negative while penetrating
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

// What OnCollisionEnter receives: the other side of the contact. Valid during the call.
class Collision {
public:
    Collider* collider = nullptr;    // the other collider
    Rigidbody* rigidbody = nullptr;  // its body, null when it is static
    std::vector<ContactPoint> contacts;
    Vector3 relativeVelocity;  // this body's velocity minus the other's

    SceneObject* gameObject() const;  // the other collider's object
    int contactCount() const { return static_cast<int>(contacts.size()); }
};

}  // namespace engine

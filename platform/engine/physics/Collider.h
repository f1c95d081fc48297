#pragma once
#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/Vector3.h"

namespace engine {

class Rigidbody;
struct TriangleMesh;

namespace physics_detail {
struct ColliderState;
}

// What a collider asks the physics system to build, in the collider's local units (the
// system applies the object's scale). Two equal descriptions build the same shape.
struct ColliderShape {
    enum class Kind { Box, Sphere, Capsule, Mesh };
    Kind kind = Kind::Box;
    Vector3 size;       // box
    float radius = 0;   // sphere, capsule
    float height = 0;   // capsule, end to end
    int direction = 1;  // capsule axis: 0 x, 1 y, 2 z
    const TriangleMesh* mesh = nullptr;
    bool operator==(const ColliderShape&) const = default;
};

// Base of the collider shapes. A collider under a Rigidbody (on its object or a child without
// a body of its own) moves with that body; any other collider is static. A trigger reports
// overlaps (OnTriggerEnter/Stay/Exit) instead of pushing back; a pair reports only when at
// least one side belongs to a Rigidbody. Changes take effect at the next physics step: every
// setter tells the physics system, which looks only at colliders that changed or moved.
class Collider : public Component {
public:
    Collider();
    Collider(const Collider& other);
    ~Collider() override;

    Vector3 center() const { return center_; }  // local offset of the shape
    void SetCenter(Vector3 v) {
        center_ = v;
        Changed();
    }
    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool v) {
        isTrigger_ = v;
        Changed();
    }
    bool enabled() const { return enabled_; }
    void SetEnabled(bool v) {
        enabled_ = v;
        Changed();
    }

    // The body this collider moves with, or null for a static collider.
    Rigidbody* attachedRigidbody() const;

    virtual ColliderShape shape() const = 0;

protected:
    void Changed();  // a setting of the shape or the collider changed

private:
    friend class PhysicsSystem;
    Vector3 center_;
    bool isTrigger_ = false;
    bool enabled_ = true;
    physics_detail::ColliderState* state_ = nullptr;
};

}  // namespace engine

#pragma once
#include "platform/engine/physics/Collider.h"

namespace engine {

// A sphere around `center`; the largest axis of the object's scale scales the radius.
class SphereCollider : public Collider {
public:
    float radius = 0.5f;

    ColliderShape shape() const override {
        ColliderShape s;
        s.kind = ColliderShape::Kind::Sphere;
        s.radius = radius;
        return s;
    }
};

}  // namespace engine

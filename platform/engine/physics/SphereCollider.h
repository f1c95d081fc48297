#pragma once
#include "platform/engine/physics/Collider.h"

namespace engine {

// A sphere around `center`; the largest axis of the object's scale scales the radius.
class SphereCollider : public Collider {
public:
    float radius() const { return radius_; }
    void SetRadius(float v) {
        radius_ = v;
        Changed();
    }

    ColliderShape shape() const override {
        ColliderShape s;
        s.kind = ColliderShape::Kind::Sphere;
        s.radius = radius_;
        return s;
    }

private:
    float radius_ = 0.5f;
};

}  // namespace engine

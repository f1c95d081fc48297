#pragma once
#include "platform/engine/physics/Collider.h"

namespace engine {

// A box of `size` (before the object's scale) around `center`.
class BoxCollider : public Collider {
public:
    Vector3 size = Vector3::one();

    ColliderShape shape() const override {
        ColliderShape s;
        s.kind = ColliderShape::Kind::Box;
        s.size = size;
        return s;
    }
};

}  // namespace engine

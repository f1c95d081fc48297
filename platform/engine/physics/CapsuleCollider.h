#pragma once
#include "platform/engine/physics/Collider.h"

namespace engine {

// A capsule around `center`: `height` end to end (never less than the diameter) along
// `direction` (0 x, 1 y, 2 z).
class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;

    ColliderShape shape() const override {
        ColliderShape s;
        s.kind = ColliderShape::Kind::Capsule;
        s.radius = radius;
        s.height = height;
        s.direction = direction;
        return s;
    }
};

}  // namespace engine

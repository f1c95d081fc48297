#pragma once
#include "platform/engine/physics/Collider.h"

namespace engine {

// A capsule around `center`: `height` end to end (never less than the diameter) along
// `direction` (0 x, 1 y, 2 z).
class CapsuleCollider : public Collider {
public:
    float radius() const { return radius_; }
    void SetRadius(float v) {
        radius_ = v;
        Changed();
    }
    float height() const { return height_; }
    void SetHeight(float v) {
        height_ = v;
        Changed();
    }
    int direction() const { return direction_; }
    void SetDirection(int v) {
        direction_ = v;
        Changed();
    }

    ColliderShape shape() const override {
        ColliderShape s;
        s.kind = ColliderShape::Kind::Capsule;
        s.radius = radius_;
        s.height = height_;
        s.direction = direction_;
        return s;
    }

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

}  // namespace engine

#pragma once
#include "platform/engine/physics/Collider.h"

namespace engine {

// A box of `size` (before the object's scale) around `center`.
class BoxCollider : public Collider {
public:
    Vector3 size() const { return size_; }
    void SetSize(Vector3 v) {
        size_ = v;
        Changed();
    }

    ColliderShape shape() const override {
        ColliderShape s;
        s.kind = ColliderShape::Kind::Box;
        s.size = size_;
        return s;
    }

private:
    Vector3 size_ = Vector3::one();
};

}  // namespace engine

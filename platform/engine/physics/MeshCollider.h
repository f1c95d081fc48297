#pragma once
#include <memory>

#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/TriangleMesh.h"

namespace engine {

// A triangle mesh for static level geometry (terrain, ramps, road surfaces). It collides only
// as a static collider: under a Rigidbody it is left out of the simulation with a warning.
class MeshCollider : public Collider {
public:
    std::shared_ptr<const TriangleMesh> sharedMesh;

    ColliderShape shape() const override {
        ColliderShape s;
        s.kind = ColliderShape::Kind::Mesh;
        s.mesh = sharedMesh.get();
        return s;
    }
};

}  // namespace engine

#pragma once
#include <memory>
#include <utility>

#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/TriangleMesh.h"

namespace engine {

// A triangle mesh for static level geometry (terrain, ramps, road surfaces). It collides only
// as a static collider: under a Rigidbody it is left out of the simulation with a warning.
class MeshCollider : public Collider {
public:
    const std::shared_ptr<const TriangleMesh>& sharedMesh() const { return sharedMesh_; }
    void SetSharedMesh(std::shared_ptr<const TriangleMesh> mesh) {
        sharedMesh_ = std::move(mesh);
        Changed();
    }

    ColliderShape shape() const override {
        ColliderShape s;
        s.kind = ColliderShape::Kind::Mesh;
        s.mesh = sharedMesh_.get();
        return s;
    }

private:
    std::shared_ptr<const TriangleMesh> sharedMesh_;
};

}  // namespace engine

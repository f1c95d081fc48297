#pragma once
#include <cstdint>
#include <vector>

#include "platform/engine/Vector3.h"

namespace engine {

// An indexed triangle list in an object's local space (three indices per triangle). Shared
// between colliders and the navigation mesh builder; treat it as immutable once assigned.
struct TriangleMesh {
    std::vector<Vector3> vertices;
    std::vector<int32_t> triangles;

    int triangleCount() const { return static_cast<int>(triangles.size() / 3); }
};

}  // namespace engine

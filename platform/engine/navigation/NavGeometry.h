#pragma once
#include <memory>
#include <vector>

#include "platform/engine/Vector3.h"

namespace engine {

class NavMeshSurface;
class SceneObject;

// World-space triangles for the navigation mesh builder, wound so that a walkable top faces
// up in Recast's convention.
struct NavGeometry {
    std::vector<float> vertices;  // x, y, z
    std::vector<int> triangles;   // three vertex indices each

    int vertexCount() const { return static_cast<int>(vertices.size() / 3); }
    int triangleCount() const { return static_cast<int>(triangles.size() / 3); }
    void AddTriangle(Vector3 a, Vector3 b, Vector3 c, Vector3 outward);  // winds it to face `outward`
    // An oriented box given by its centre and three half-axes.
    void AddBox(Vector3 centre, Vector3 halfX, Vector3 halfY, Vector3 halfZ);

    // What one surface contributes: its children, or every object of `objects` (the world's).
    void Collect(const NavMeshSurface& surface, const std::vector<std::unique_ptr<SceneObject>>& objects);
};

}  // namespace engine

#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/navigation/NavMeshBuildSettings.h"

namespace engine {

// Marks level geometry as walkable for the navigation mesh. The mesh is built, from every
// active surface, when a scene that holds one finishes loading and on NavMesh::Build().
// A surface takes, from its own object and its children (or from the whole loaded world with
// `collectObjects` = All), the static colliders (solid ones without a Rigidbody) or the
// mesh renderers, as `useGeometry` says. Walkable are the tops of that geometry no steeper
// than the slope limit with room for the agent above; everything else blocks. Spheres,
// capsules, cylinders and cones count as their bounding boxes; triangle meshes count
// whichever way their triangles are wound. The first active surface's settings are used.
class NavMeshSurface : public Component {
public:
    enum class CollectObjects { Children, All };
    enum class Geometry { PhysicsColliders, RenderMeshes };

    CollectObjects collectObjects = CollectObjects::Children;
    Geometry useGeometry = Geometry::PhysicsColliders;
    NavMeshBuildSettings settings;

    NavMeshSurface();
    NavMeshSurface(const NavMeshSurface& other);

    bool enabled() const { return enabled_; }
    void SetEnabled(bool v) { enabled_ = v; }

private:
    bool enabled_ = true;
};

}  // namespace engine

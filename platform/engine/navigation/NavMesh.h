#pragma once
#include "platform/engine/Vector3.h"
#include "platform/engine/navigation/NavMeshBuildSettings.h"
#include "platform/engine/navigation/NavMeshPath.h"

namespace engine {

struct NavMeshHit {
    Vector3 position;
    float distance = 0;
    bool hit = false;
};

// The navigation mesh of the current world (Recast build, Detour queries).
class NavMesh {
public:
    // Rebuilds from every active NavMeshSurface. False (and an empty mesh) when there is no
    // walkable geometry.
    static bool Build();
    static bool IsBuilt();
    static int tileCount();
    static int polygonCount();

    // Fills `path`; true for a complete or partial path. The start must lie on the mesh
    // (within the agent's height above or below it and a little to the side).
    static bool CalculatePath(Vector3 source, Vector3 target, NavMeshPath& path);
    // The nearest point on the mesh within `maxDistance`.
    static bool SamplePosition(Vector3 point, NavMeshHit& hit, float maxDistance);
};

}  // namespace engine

#pragma once
#include <vector>

#include "platform/engine/Vector3.h"

namespace engine {

enum class NavMeshPathStatus {
    PathComplete,  // reaches the destination
    PathPartial,   // ends at the reachable point nearest to an unreachable destination
    PathInvalid,   // no path: the start is off the mesh, or there is no mesh
};

// A path over the navigation mesh: straight segments between corners, the start first and
// the (reached) end last.
class NavMeshPath {
public:
    std::vector<Vector3> corners;
    NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;

    void ClearCorners() {
        corners.clear();
        status = NavMeshPathStatus::PathInvalid;
    }
    float Length() const {
        float l = 0;
        for (size_t i = 1; i < corners.size(); ++i) l += Vector3::Distance(corners[i - 1], corners[i]);
        return l;
    }
};

}  // namespace engine

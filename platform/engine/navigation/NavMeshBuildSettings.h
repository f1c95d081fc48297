#pragma once

namespace engine {

// How the navigation mesh is baked (world units: metres and degrees). The agent's size is
// baked in: the walkable area keeps `agentRadius` away from walls and edges.
struct NavMeshBuildSettings {
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float agentMaxSlope = 45.0f;
    float agentMaxClimb = 0.4f;
    float cellSize = 0.5f;        // horizontal voxel size
    float cellHeight = 0.2f;      // vertical voxel size
    float tileSize = 128.0f;      // the mesh is built in square tiles of this side
    float minRegionArea = 4.0f;   // square metres; smaller islands are dropped
    float maxEdgeLength = 60.0f;  // longest polygon edge along walls

    bool operator==(const NavMeshBuildSettings&) const = default;
};

}  // namespace engine

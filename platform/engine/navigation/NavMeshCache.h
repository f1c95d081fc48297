#pragma once
#include <cstdint>
#include <string>
#include <utility>

class dtNavMesh;

namespace engine {

struct NavGeometry;
struct NavMeshBuildSettings;

// Baked navigation meshes kept in a folder between runs, one file per geometry and settings,
// so that many runs of the same level (the pacing lab's sessions) bake it once. A file holds
// the mesh's parameters and its tiles as Detour made them; loading adds them back in the order
// they were made, which gives the tile and polygon references of the bake. A file that does not
// check out (another key, a bad checksum, a short read, a tile Detour refuses) is passed over
// and the mesh is baked.
class NavMeshCache {
public:
    struct Mesh {
        dtNavMesh* mesh = nullptr;  // the caller owns it
        float bmin[3] = {}, bmax[3] = {};
        int tiles = 0, polygons = 0;
    };

    explicit NavMeshCache(std::string folder) : folder_(std::move(folder)) {}

    static uint64_t KeyOf(const NavGeometry& geometry, const NavMeshBuildSettings& settings);
    bool Load(uint64_t key, Mesh& out) const;
    // Written to a temporary file and renamed, so that runs sharing the folder never read half
    // of one; a failure costs only the next run's bake.
    void Save(uint64_t key, const Mesh& baked) const;

private:
    std::string PathOf(uint64_t key) const;
    std::string folder_;
};

}  // namespace engine

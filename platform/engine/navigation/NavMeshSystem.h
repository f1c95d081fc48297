#pragma once
#include <memory>
#include <vector>

#include "platform/engine/Ref.h"
#include "platform/engine/System.h"
#include "platform/engine/Vector3.h"
#include "platform/engine/navigation/NavMesh.h"
#include "platform/engine/navigation/NavMeshSurface.h"

class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;

namespace engine {

struct NavGeometry;

// Owns the Detour mesh of the world. It rebuilds when a scene with a surface has loaded, or
// when surfaces went away since the last build (so a replaced scene does not leave its mesh).
// A rebuild whose geometry and settings equal those of the mesh in use keeps that mesh, and the
// last mesh replaced or dropped is put aside to be taken back the same way: a level loaded again
// after the menu bakes nothing. With a cache folder in the run's configuration (--nav-cache),
// a bake is kept there and another run's bake of the same geometry and settings is loaded.
class NavMeshSystem : public System {
public:
    // Bakes from the objects of the world it is installed in.
    explicit NavMeshSystem(const std::vector<std::unique_ptr<SceneObject>>& objects);
    ~NavMeshSystem() override;

    static NavMeshSystem& Get();

    void SceneLoaded(Scene& scene) override;
    void ComponentDestroyed(Component& c) override;

    void Track(NavMeshSurface& s);
    bool Build();
    void Clear();
    bool built() const { return navMesh_ != nullptr; }
    int tileCount() const { return tiles_; }
    int polygonCount() const { return polygons_; }
    int bakeCount() const { return bakes_; }  // meshes baked so far (kept and cached ones not counted)
    const NavMeshBuildSettings& settings() const { return settings_; }

    bool CalculatePath(Vector3 source, Vector3 target, NavMeshPath& path);
    bool SamplePosition(Vector3 point, NavMeshHit& hit, float maxDistance);

    // Builds from explicit world-space triangles (benchmarks, tools).
    bool BuildFrom(const NavGeometry& geometry, const NavMeshBuildSettings& settings);

private:
    bool MakeQuery(const float* bmin, const float* bmax);  // over navMesh_; clears on failure

    const std::vector<std::unique_ptr<SceneObject>>& objects_;
    std::vector<Ref<NavMeshSurface>> surfaces_;
    bool surfacesLost_ = false;
    NavMeshBuildSettings settings_;
    std::vector<float> builtVertices_;  // what the mesh in use was baked from
    std::vector<int> builtTriangles_;
    dtNavMesh* navMesh_ = nullptr;
    dtNavMeshQuery* query_ = nullptr;
    std::unique_ptr<dtQueryFilter> filter_;
    Vector3 bmin_, bmax_;  // bounds of the built geometry
    struct PathScratch;    // CalculatePath's working storage, made with the query
    std::unique_ptr<PathScratch> scratch_;
    int tiles_ = 0;
    int polygons_ = 0;
    int bakes_ = 0;
    // The mesh put aside, with what it was baked from.
    struct Kept {
        dtNavMesh* mesh = nullptr;
        dtNavMeshQuery* query = nullptr;
        Vector3 bmin, bmax;
        int tiles = 0, polygons = 0;
        NavMeshBuildSettings settings;
        std::vector<float> vertices;
        std::vector<int> triangles;
    } kept_;
    Kept Release();          // the mesh in use, which is no longer in use
    void Use(Kept&& baked);  // makes it the mesh in use
    static void Free(Kept& baked);
};

}  // namespace engine

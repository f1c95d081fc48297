/*
 * Turns level triangles into a tiled Detour mesh with Recast and answers path and nearest-point
 * queries over it. Build gathers the triangles of the active surfaces and takes the mesh in use,
 * the one put aside or a new one from BuildFrom, which tries the disk cache before baking tile by
 * tile. Both routes through BuildFrom end in MakeQuery, which sets the query and the bounds that
 * CalculatePath and SamplePosition need; until then both return false. The mesh and its query are
 * owned as a pair by raw pointer, so Release, Use, Free and Clear must hand them over or free them
 * together.
 */
#include "platform/engine/navigation/NavMeshSystem.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

#include "platform/engine/Log.h"
#include "platform/engine/RunConfig.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/api/CurrentWorld.h"
#include "platform/engine/navigation/NavGeometry.h"
#include "platform/engine/navigation/NavMeshCache.h"

namespace engine {

namespace {

// BuildTile puts this flag on walkable polygons and the system's filter demands it, so a polygon
// without it is invisible to the queries.
constexpr unsigned short kWalkFlag = 1;
// Limits on one path, in polygons and in corners. A path that exceeds either is cut short and
// reported as partial.
constexpr int kMaxPathPolys = 4096;
constexpr int kMaxCorners = 512;
// Search nodes the query allocates up front. A search that runs out of them ends at the best
// polygon found so far.
constexpr int kQueryNodes = 16384;

// Recast's messages go to the engine log; progress and timers are dropped.
class BuildContext : public rcContext {
public:
    BuildContext() : rcContext(true) { enableTimer(false); }

protected:
    void doLog(const rcLogCategory category, const char* msg, const int) override {
        if (category == RC_LOG_ERROR) Log::Error(std::string("NavMesh: ") + msg);
        if (category == RC_LOG_WARNING) Log::Warning(std::string("NavMesh: ") + msg);
    }
};

// Rounds up to a power of two by copying the highest set bit of v - 1 into all lower bits: 20
// gives 19, then 31, then 32. The decrement lets a power of two return itself, and 1 gives 1.
unsigned int NextPow2(unsigned int v) {
    v--;
    v |= v >> 1;
    v |= v >> 2;
    v |= v >> 4;
    v |= v >> 8;
    v |= v >> 16;
    return v + 1;
}

// Smallest r with 2^r >= v, so 32 gives 5 and 1 gives 0.
int Log2(unsigned int v) {
    int r = 0;
    while ((1u << r) < v) ++r;
    return r;
}

// Owns Recast's intermediate results, so that each early return in BuildTile frees what was made
// so far. The free functions accept null.
struct TileBuild {
    rcHeightfield* solid = nullptr;
    rcCompactHeightfield* chf = nullptr;
    rcContourSet* cset = nullptr;
    rcPolyMesh* pmesh = nullptr;
    rcPolyMeshDetail* dmesh = nullptr;
    ~TileBuild() {
        rcFreeHeightField(solid);
        rcFreeCompactHeightfield(chf);
        rcFreeContourSet(cset);
        rcFreePolyMesh(pmesh);
        rcFreePolyMeshDetail(dmesh);
    }
};

// One tile of the mesh, Detour data owned by the caller (null when the tile has no walkable
// area).
unsigned char* BuildTile(BuildContext& ctx, const NavGeometry& g, const std::vector<int>& tris, rcConfig cfg,
                         const NavMeshBuildSettings& s, int tx, int tz, int* dataSize, int* polys) {
    *dataSize = 0;
    *polys = 0;
    if (tris.empty()) return nullptr;
    TileBuild b;
    b.solid = rcAllocHeightfield();
    if (!rcCreateHeightfield(&ctx, *b.solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return nullptr;
    // Only the index triples of this tile's triangles are copied; they still point into the full
    // vertex array, which is why the whole array is passed along with them.
    std::vector<int> local;
    local.reserve(tris.size() * 3);
    for (int t : tris)
        local.insert(local.end(), {g.triangles[t * 3], g.triangles[t * 3 + 1], g.triangles[t * 3 + 2]});
    const int nt = static_cast<int>(tris.size());
    // Triangles steeper than the slope limit keep area 0. They are rasterized all the same,
    // because they must still block.
    std::vector<unsigned char> areas(nt, 0);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, g.vertices.data(), g.vertexCount(), local.data(),
                            nt, areas.data());
    if (!rcRasterizeTriangles(&ctx, g.vertices.data(), g.vertexCount(), local.data(), areas.data(), nt,
                              *b.solid, cfg.walkableClimb))
        return nullptr;
    // The order matters: the first filter can make a span walkable again when it lies within the
    // climb height above a walkable one, while the next two only take walkability away, at ledges
    // and under low ceilings. Run last, the first could restore spans the others had just cleared.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *b.solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *b.solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *b.solid);

    b.chf = rcAllocCompactHeightfield();
    if (!rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *b.solid, *b.chf))
        return nullptr;
    rcFreeHeightField(b.solid);
    // The compact field replaces the heightfield, which is freed early to save memory. Without the
    // null, the destructor would free it a second time.
    b.solid = nullptr;
    if (b.chf->spanCount == 0) return nullptr;
    // Pulls the area back from walls and ledges by the agent's radius, so that a query can treat
    // the agent as a point.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *b.chf)) return nullptr;
    if (!rcBuildRegionsMonotone(&ctx, *b.chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea))
        return nullptr;

    b.cset = rcAllocContourSet();
    if (!rcBuildContours(&ctx, *b.chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *b.cset)) return nullptr;
    if (b.cset->nconts == 0) return nullptr;
    b.pmesh = rcAllocPolyMesh();
    if (!rcBuildPolyMesh(&ctx, *b.cset, cfg.maxVertsPerPoly, *b.pmesh)) return nullptr;
    b.dmesh = rcAllocPolyMeshDetail();
    if (!rcBuildPolyMeshDetail(&ctx, *b.pmesh, *b.chf, cfg.detailSampleDist, cfg.detailSampleMaxError,
                               *b.dmesh))
        return nullptr;
    if (b.pmesh->npolys == 0) return nullptr;
    // Polygons store vertex indices in 16 bits, with 0xffff reserved as the mark for no vertex.
    if (b.pmesh->nverts >= 0xffff) {
        Log::Error("NavMesh: tile (" + std::to_string(tx) + ", " + std::to_string(tz) +
                   ") has too many vertices");
        return nullptr;
    }
    for (int i = 0; i < b.pmesh->npolys; ++i)
        b.pmesh->flags[i] = b.pmesh->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;

    dtNavMeshCreateParams p;
    std::memset(&p, 0, sizeof(p));
    p.verts = b.pmesh->verts;
    p.vertCount = b.pmesh->nverts;
    p.polys = b.pmesh->polys;
    p.polyAreas = b.pmesh->areas;
    p.polyFlags = b.pmesh->flags;
    p.polyCount = b.pmesh->npolys;
    p.nvp = b.pmesh->nvp;
    p.detailMeshes = b.dmesh->meshes;
    p.detailVerts = b.dmesh->verts;
    p.detailVertsCount = b.dmesh->nverts;
    p.detailTris = b.dmesh->tris;
    p.detailTriCount = b.dmesh->ntris;
    // These three are in world units, unlike the fields of the same names in cfg, which count
    // cells.
    p.walkableHeight = s.agentHeight;
    p.walkableRadius = s.agentRadius;
    p.walkableClimb = s.agentMaxClimb;
    p.tileX = tx;
    // Detour's second tile axis is the world's z.
    p.tileY = tz;
    p.tileLayer = 0;
    // The bounds come from the polygon mesh and not from cfg, because Recast has by then taken the
    // border off them.
    rcVcopy(p.bmin, b.pmesh->bmin);
    rcVcopy(p.bmax, b.pmesh->bmax);
    p.cs = cfg.cs;
    p.ch = cfg.ch;
    p.buildBvTree = true;
    unsigned char* data = nullptr;
    // On success the data is a separate allocation, so it outlives the TileBuild that is freed on
    // return.
    if (!dtCreateNavMeshData(&p, &data, dataSize)) return nullptr;
    *polys = b.pmesh->npolys;
    return data;
}

}  // namespace

// Buffers of fixed size, made once in the constructor and overwritten by each CalculatePath call.
struct NavMeshSystem::PathScratch {
    std::vector<dtPolyRef> polys = std::vector<dtPolyRef>(kMaxPathPolys);
    std::vector<float> straight = std::vector<float>(kMaxCorners * 3);
};

// The object list is held by reference and must outlive the system.
NavMeshSystem::NavMeshSystem(const std::vector<std::unique_ptr<SceneObject>>& objects)
    : objects_(objects),
      filter_(std::make_unique<dtQueryFilter>()),
      scratch_(std::make_unique<PathScratch>()) {
    filter_->setIncludeFlags(kWalkFlag);
    filter_->setExcludeFlags(0);
}

NavMeshSystem::~NavMeshSystem() {
    Clear();
    Free(kept_);
}

// Hands the mesh and query to the caller. Both pointers are nulled before Clear, which would
// otherwise free what has just been handed over.
NavMeshSystem::Kept NavMeshSystem::Release() {
    Kept out{navMesh_,
             query_,
             bmin_,
             bmax_,
             tiles_,
             polygons_,
             settings_,
             std::move(builtVertices_),
             std::move(builtTriangles_)};
    navMesh_ = nullptr;
    query_ = nullptr;
    Clear();
    return out;
}

// Frees the mesh in use before taking the new one. Emptying `baked` at the end leaves a single
// owner for the pointers.
void NavMeshSystem::Use(Kept&& baked) {
    Clear();
    navMesh_ = baked.mesh;
    query_ = baked.query;
    bmin_ = baked.bmin;
    bmax_ = baked.bmax;
    tiles_ = baked.tiles;
    polygons_ = baked.polygons;
    settings_ = baked.settings;
    builtVertices_ = std::move(baked.vertices);
    builtTriangles_ = std::move(baked.triangles);
    baked = {};
}

void NavMeshSystem::Free(Kept& baked) {
    dtFreeNavMeshQuery(baked.query);
    dtFreeNavMesh(baked.mesh);
    baked = {};
}

NavMeshSystem& NavMeshSystem::Get() {
    return CurrentWorld::System<NavMeshSystem>();
}

// Called from the surface's constructor, before it is ready to be inspected, so only a reference
// is stored. References that have gone null are dropped here, which keeps the list from growing
// over many scene loads.
void NavMeshSystem::Track(NavMeshSurface& s) {
    surfaces_.erase(std::remove(surfaces_.begin(), surfaces_.end(), nullptr), surfaces_.end());
    surfaces_.emplace_back(&s);
}

// Only notes the loss. The mesh stays usable until the next scene load or Build decides what
// becomes of it.
void NavMeshSystem::ComponentDestroyed(Component& c) {
    if (dynamic_cast<NavMeshSurface*>(&c)) surfacesLost_ = true;
}

void NavMeshSystem::SceneLoaded(Scene& scene) {
    bool inScene = false;
    for (auto& s : surfaces_)
        if (s && s->gameObject() && s->gameObject()->scene() == &scene) inScene = true;
    // When the last surface went away with its scene, Build finds no triangles, puts the old mesh
    // aside and leaves the world without one. A scene that has no surface, loaded while none was
    // lost, does not touch the mesh.
    if (inScene || (surfacesLost_ && built())) Build();
    surfacesLost_ = false;
}

// Frees the query before the mesh it points to. The settings, the bounds and the mesh put aside
// stay as they are, and calling it again does no harm.
void NavMeshSystem::Clear() {
    dtFreeNavMeshQuery(query_);
    dtFreeNavMesh(navMesh_);
    query_ = nullptr;
    navMesh_ = nullptr;
    tiles_ = polygons_ = 0;
    builtVertices_.clear();
    builtTriangles_.clear();
}

bool NavMeshSystem::Build() {
    NavGeometry geometry;
    const NavMeshSurface* first = nullptr;
    for (auto& ref : surfaces_) {
        NavMeshSurface* s = ref.get();
        if (!s || !s->enabled() || !s->gameObject() || !s->gameObject()->activeInHierarchy() ||
            s->gameObject()->isDestroyPending())
            continue;
        if (!first) first = s;
        geometry.Collect(*s, objects_);
    }
    const NavMeshBuildSettings settings = first ? first->settings : NavMeshBuildSettings{};
    // The comparison is exact and in order: a moved vertex, or the same triangles collected in
    // another order, counts as different geometry.
    if (built() && settings == settings_ && geometry.vertices == builtVertices_ &&
        geometry.triangles == builtTriangles_)
        return true;
    if (kept_.mesh && settings == kept_.settings && geometry.vertices == kept_.vertices &&
        geometry.triangles == kept_.triangles) {
        // Swaps the two meshes through a local. Release overwrites the pointers still left in
        // kept_, and when no mesh was in use, kept_ becomes empty.
        Kept wanted = std::move(kept_);
        kept_ = Release();  // the mesh in use, if any, takes its place
        Use(std::move(wanted));
        return true;
    }
    if (built()) {
        // Only one mesh is put aside, so the older one goes first. This happens before the bake,
        // so if the bake fails the previous mesh can still be taken back by a later Build.
        Free(kept_);
        kept_ = Release();
    }
    if (!BuildFrom(geometry, settings)) return false;
    // Stored only now, because BuildFrom clears both arrays at its start and reads the geometry
    // until it ends.
    builtVertices_ = std::move(geometry.vertices);
    builtTriangles_ = std::move(geometry.triangles);
    return true;
}

bool NavMeshSystem::BuildFrom(const NavGeometry& g, const NavMeshBuildSettings& s) {
    Clear();
    settings_ = s;
    if (g.triangleCount() == 0) return false;
    std::optional<NavMeshCache> cache;
    if (const RunConfig* run = CurrentWorld::Config(); run && !run->navCache.empty())
        cache.emplace(run->navCache);
    // Without a cache folder the key is 0 and is never used.
    const uint64_t key = cache ? NavMeshCache::KeyOf(g, s) : 0;
    if (NavMeshCache::Mesh kept; cache && cache->Load(key, kept)) {
        navMesh_ = kept.mesh;
        tiles_ = kept.tiles;
        polygons_ = kept.polygons;
        // The cache holds no query, so a loaded mesh gets a new one, and the bounds come from the
        // file. Returning here also leaves the bake count alone.
        return MakeQuery(kept.bmin, kept.bmax);
    }
    ++bakes_;

    float bmin[3], bmax[3];
    rcCalcBounds(g.vertices.data(), g.vertexCount(), bmin, bmax);
    rcConfig cfg;
    std::memset(&cfg, 0, sizeof(cfg));
    cfg.cs = std::max(0.01f, s.cellSize);
    cfg.ch = std::max(0.01f, s.cellHeight);
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    // World sizes become cells, rounded to the cautious side: height and radius up, climb down.
    // With cells of 0.25, a height of 2.0 gives 8, a climb of 0.4 gives 1 and a radius of 0.6
    // gives 3.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(s.maxEdgeLength / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    cfg.minRegionArea = static_cast<int>(s.minRegionArea / (cfg.cs * cfg.cs));
    cfg.mergeRegionArea = std::max(cfg.minRegionArea, static_cast<int>(20.0f / (cfg.cs * cfg.cs)));
    cfg.maxVertsPerPoly = 6;
    cfg.tileSize = std::max(16, static_cast<int>(std::ceil(s.tileSize / cfg.cs)));
    // Extra cells around each tile, so that erosion and region building at its edge see the
    // neighbouring geometry. A radius of 3 cells gives a border of 6, and a tile of 128 cells is
    // rasterized as 140 by 140.
    cfg.borderSize = cfg.walkableRadius + 3;
    cfg.width = cfg.tileSize + cfg.borderSize * 2;
    cfg.height = cfg.tileSize + cfg.borderSize * 2;
    cfg.detailSampleDist = cfg.cs * 6.0f;
    cfg.detailSampleMaxError = cfg.ch;

    int gw = 0, gh = 0;
    rcCalcGridSize(bmin, bmax, cfg.cs, &gw, &gh);
    const float tileWorld = cfg.tileSize * cfg.cs;
    // Rounds up to whole tiles: 300 cells in tiles of 128 make 3.
    const int tilesX = std::max(1, (gw + cfg.tileSize - 1) / cfg.tileSize);
    const int tilesZ = std::max(1, (gh + cfg.tileSize - 1) / cfg.tileSize);
    const int tileBits = Log2(NextPow2(static_cast<unsigned>(tilesX * tilesZ)));
    // Tile and polygon indices share 22 bits of a 32-bit reference, and Detour needs the other 10
    // to tell stale references apart. 20 tiles take 5 bits and leave 17, or 131072 polygons a
    // tile; at the limit of 14 bits, 256 are left.
    if (tileBits > 14) {
        Log::Error("NavMesh: the walkable area is too large for its tile size");
        return false;
    }
    dtNavMeshParams params;
    std::memset(&params, 0, sizeof(params));
    rcVcopy(params.orig, bmin);
    params.tileWidth = tileWorld;
    params.tileHeight = tileWorld;
    params.maxTiles = 1 << tileBits;
    params.maxPolys = 1 << (22 - tileBits);
    navMesh_ = dtAllocNavMesh();
    if (!navMesh_ || dtStatusFailed(navMesh_->init(&params))) {
        Clear();
        return false;
    }

    // Triangles by the tiles (with their borders) they touch.
    std::vector<std::vector<int>> buckets(static_cast<size_t>(tilesX * tilesZ));
    const float border = cfg.borderSize * cfg.cs;
    for (int t = 0; t < g.triangleCount(); ++t) {
        float minX = 1e30f, maxX = -1e30f, minZ = 1e30f, maxZ = -1e30f;
        for (int k = 0; k < 3; ++k) {
            const float* v = &g.vertices[g.triangles[t * 3 + k] * 3];
            minX = std::min(minX, v[0]);
            maxX = std::max(maxX, v[0]);
            minZ = std::min(minZ, v[2]);
            maxZ = std::max(maxZ, v[2]);
        }
        // Widening by the border puts a triangle into each tile whose border it reaches. With
        // tiles 32 wide and a border of 1.5, one spanning 31 to 31.5 goes to tiles 0 and 1, since
        // 31.5 + 1.5 = 33. The clamp catches the outer edges, where the widened range leaves the
        // grid.
        const int x0 =
            std::clamp(static_cast<int>(std::floor((minX - border - bmin[0]) / tileWorld)), 0, tilesX - 1);
        const int x1 =
            std::clamp(static_cast<int>(std::floor((maxX + border - bmin[0]) / tileWorld)), 0, tilesX - 1);
        const int z0 =
            std::clamp(static_cast<int>(std::floor((minZ - border - bmin[2]) / tileWorld)), 0, tilesZ - 1);
        const int z1 =
            std::clamp(static_cast<int>(std::floor((maxZ + border - bmin[2]) / tileWorld)), 0, tilesZ - 1);
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x) buckets[static_cast<size_t>(z * tilesX + x)].push_back(t);
    }

    BuildContext ctx;
    for (int z = 0; z < tilesZ; ++z) {
        for (int x = 0; x < tilesX; ++x) {
            rcConfig tc = cfg;
            // The tile's square grown by the border on all four sides, over the full height of the
            // geometry.
            tc.bmin[0] = bmin[0] + x * tileWorld - border;
            tc.bmin[1] = bmin[1];
            tc.bmin[2] = bmin[2] + z * tileWorld - border;
            tc.bmax[0] = bmin[0] + (x + 1) * tileWorld + border;
            tc.bmax[1] = bmax[1];
            tc.bmax[2] = bmin[2] + (z + 1) * tileWorld + border;
            int size = 0, polys = 0;
            unsigned char* data =
                BuildTile(ctx, g, buckets[static_cast<size_t>(z * tilesX + x)], tc, s, x, z, &size, &polys);
            // A tile without data leaves a gap and does not fail the whole bake.
            if (!data) continue;
            // With this flag the mesh owns the data once the tile is added; when adding fails, it
            // still belongs to this loop and is freed here.
            if (dtStatusFailed(navMesh_->addTile(data, size, DT_TILE_FREE_DATA, 0, nullptr))) {
                dtFree(data);
                continue;
            }
            ++tiles_;
            polygons_ += polys;
        }
    }
    if (tiles_ == 0) {
        Clear();
        return false;
    }
    if (!MakeQuery(bmin, bmax)) return false;
    if (cache) {
        NavMeshCache::Mesh baked{
            navMesh_, {bmin[0], bmin[1], bmin[2]}, {bmax[0], bmax[1], bmax[2]}, tiles_, polygons_};
        // Saved only after the query was made, so an unusable mesh is not cached. `baked` just
        // lends the pointer; the system keeps ownership.
        cache->Save(key, baked);
    }
    return true;
}

// On failure Clear drops the mesh as well, so built() does not report a mesh that cannot be
// queried.
bool NavMeshSystem::MakeQuery(const float* bmin, const float* bmax) {
    query_ = dtAllocNavMeshQuery();
    if (!query_ || dtStatusFailed(query_->init(navMesh_, kQueryNodes))) {
        Clear();
        return false;
    }
    bmin_ = {bmin[0], bmin[1], bmin[2]};
    bmax_ = {bmax[0], bmax[1], bmax[2]};
    return true;
}

// ---------------------------------------------------------------- queries

namespace {

bool Nearest(const dtNavMeshQuery& q, const dtQueryFilter& f, Vector3 p, Vector3 ext, dtPolyRef* ref,
             float* pt) {
    const float c[3] = {p.x, p.y, p.z};
    const float e[3] = {ext.x, ext.y, ext.z};
    *ref = 0;
    // Detour reports success even when the box holds no polygon, so the reference has to be
    // checked too. `ext` is half the size of the box.
    return dtStatusSucceed(q.findNearestPoly(c, e, &f, ref, pt)) && *ref != 0;
}

}  // namespace

bool NavMeshSystem::CalculatePath(Vector3 source, Vector3 target, NavMeshPath& path) {
    // Cleared first, so each return of false leaves an empty path marked invalid.
    path.ClearCorners();
    if (!query_) return false;
    const NavMeshBuildSettings& s = settings_;
    // The snapping box reaches at least 2 units to each side: a radius of 0.5 gives 2, one of 0.8
    // gives 3.2.
    const float side = std::max(2.0f, s.agentRadius * 4.0f);
    const Vector3 ext{side, s.agentHeight + s.agentMaxClimb, side};

    dtPolyRef startRef = 0, endRef = 0;
    float startPt[3], endPt[3];
    // The start gets no wider second try, unlike the target: an agent off the mesh has no path.
    if (!Nearest(*query_, *filter_, source, ext, &startRef, startPt)) return false;
    if (!Nearest(*query_, *filter_, target, ext, &endRef, endPt)) {
        // Off the mesh: head for the nearest point anywhere on it; the path is then partial.
        Vector3 wide{std::max(std::fabs(target.x - bmin_.x), std::fabs(bmax_.x - target.x)) + 1.0f,
                     std::max(std::fabs(target.y - bmin_.y), std::fabs(bmax_.y - target.y)) + 1.0f,
                     std::max(std::fabs(target.z - bmin_.z), std::fabs(bmax_.z - target.z)) + 1.0f};
        // The box is centred on the target and reaches past the farther bound on each axis. With
        // bounds 0 to 100 and a target at 130, the half size is 131, which covers -1 to 261.
        if (!Nearest(*query_, *filter_, target, wide, &endRef, endPt)) return false;
    }

    std::vector<dtPolyRef>& polys = scratch_->polys;
    int npolys = 0;
    dtStatus st = query_->findPath(startRef, endRef, startPt, endPt, filter_.get(), polys.data(), &npolys,
                                   kMaxPathPolys);
    if (dtStatusFailed(st) || npolys == 0) return false;
    // If the target's polygon cannot be reached, Detour still succeeds with a path to the closest
    // polygon it found, so the last polygon is compared as well.
    bool partial = dtStatusDetail(st, DT_PARTIAL_RESULT) || dtStatusDetail(st, DT_BUFFER_TOO_SMALL) ||
                   polys[npolys - 1] != endRef;
    float reach[3] = {endPt[0], endPt[1], endPt[2]};
    // The path then has to end inside its last polygon, at the point there closest to the target.
    if (polys[npolys - 1] != endRef) query_->closestPointOnPoly(polys[npolys - 1], endPt, reach, nullptr);

    std::vector<float>& straight = scratch_->straight;
    int ncorners = 0;
    st = query_->findStraightPath(startPt, reach, polys.data(), npolys, straight.data(), nullptr, nullptr,
                                  &ncorners, kMaxCorners);
    if (dtStatusFailed(st) || ncorners == 0) return false;
    if (dtStatusDetail(st, DT_BUFFER_TOO_SMALL)) partial = true;

    // A destination that is not on the mesh is not reached, however close the path ends.
    const float dx = endPt[0] - target.x, dz = endPt[2] - target.z;
    // The slack allows for the strip that erosion takes off along walls, plus two cells of
    // rounding. With a radius of 0.5 and cells of 0.25, a target moved by 0.9 still counts as
    // reached, one moved by 1.5 does not.
    if (std::sqrt(dx * dx + dz * dz) > s.agentRadius + 2.0f * s.cellSize ||
        std::fabs(endPt[1] - target.y) > s.agentHeight)
        partial = true;

    path.corners.reserve(ncorners);
    for (int i = 0; i < ncorners; ++i)
        path.corners.push_back({straight[i * 3], straight[i * 3 + 1], straight[i * 3 + 2]});
    path.status = partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
    return true;
}

bool NavMeshSystem::SamplePosition(Vector3 point, NavMeshHit& hit, float maxDistance) {
    hit = NavMeshHit{};
    // Written as a negation so that NaN is refused along with zero and negative distances.
    if (!query_ || !(maxDistance > 0)) return false;
    dtPolyRef ref = 0;
    float pt[3];
    if (!Nearest(*query_, *filter_, point, {maxDistance, maxDistance, maxDistance}, &ref, pt)) return false;
    Vector3 p{pt[0], pt[1], pt[2]};
    float d = Vector3::Distance(p, point);
    // The search covers a box, whose corners lie beyond the radius: with a maximum of 1, a point
    // off by 0.9 in both x and z is about 1.27 away and is refused.
    if (d > maxDistance) return false;
    hit.position = p;
    hit.distance = d;
    hit.hit = true;
    return true;
}

}  // namespace engine

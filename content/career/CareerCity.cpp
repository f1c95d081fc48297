#include "content/career/CareerCity.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <queue>
#include <string>

#include "content/common/Shapes.h"
#include "game/career/HighLODs.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/navigation/NavMeshSurface.h"
#include "platform/engine/physics/MeshCollider.h"
#include "platform/engine/physics/TriangleMesh.h"

using namespace engine;
using namespace content::shapes;

namespace content::career {

namespace {

constexpr float kRoadThickness = 0.4f;  // top at y = 0
constexpr float kGroundTop = -0.03f;    // just under the road tops
constexpr float kSetback = 14.0f;       // from the road edge to the first building

const Color kAsphalt{0.2f, 0.2f, 0.22f};
const Color kLine{0.92f, 0.92f, 0.85f};
const Color kGrass{0.33f, 0.52f, 0.27f};
const Color kWallColor{0.55f, 0.5f, 0.45f};
const Color kFacades[] = {{0.85f, 0.72f, 0.55f}, {0.78f, 0.45f, 0.35f}, {0.9f, 0.88f, 0.8f},
                          {0.55f, 0.62f, 0.7f},  {0.95f, 0.8f, 0.4f},   {0.6f, 0.75f, 0.65f},
                          {0.7f, 0.55f, 0.75f}};

// A small deterministic generator so that the city is the same on every run, whatever the
// engine's random state.
struct Lcg {
    uint32_t s;
    float Next() {
        s = s * 1664525u + 1013904223u;
        return static_cast<float>(s >> 8) / static_cast<float>(1u << 24);
    }
    float Range(float lo, float hi) { return lo + (hi - lo) * Next(); }
};

// A flat rectangle collider `top` above its object's origin. Long road and ground surfaces
// collide as triangles rather than boxes: rays against boxes hundreds of metres long lose
// the precision that the vehicles' wheel rays need.
void FlatTop(SceneObject* o, float sizeX, float sizeZ, float top) {
    auto mesh = std::make_shared<TriangleMesh>();
    const float x = sizeX / 2, z = sizeZ / 2;
    mesh->vertices = {{-x, top, -z}, {-x, top, z}, {x, top, z}, {x, top, -z}};
    mesh->triangles = {0, 1, 2, 0, 2, 3};
    o->AddComponent<MeshCollider>()->sharedMesh = mesh;
}

SceneObject* Surface(const std::string& name, Transform* parent, Vector3 centre, Vector3 size, Color color) {
    SceneObject* o = Shape(name, parent, PrimitiveMesh::Box, centre, size, color);
    FlatTop(o, size.x, size.z, size.y / 2);
    return o;
}

void BuildRoads(Transform* root) {
    SceneObject* roads = Node("Roads", root);
    auto* surface = roads->AddComponent<NavMeshSurface>();
    surface->collectObjects = NavMeshSurface::CollectObjects::Children;
    surface->useGeometry = NavMeshSurface::Geometry::PhysicsColliders;
    surface->settings.agentRadius = 1.5f;
    surface->settings.agentHeight = 2.0f;
    surface->settings.cellSize = 0.5f;
    surface->settings.cellHeight = 0.2f;
    surface->settings.tileSize = 128.0f;
    surface->settings.minRegionArea = 50.0f;

    const float length = 2.0f * CareerCity::kRoadEnd + CareerCity::kRoadWidth;
    int n = 0;
    for (float g : CareerCity::kRoadLines) {
        // Along x at z = g, and along z at x = g; crossings overlap at the same height.
        Surface("RoadX" + std::to_string(n), roads->transform(), {0, -kRoadThickness / 2, g},
                {length, kRoadThickness, CareerCity::kRoadWidth}, kAsphalt);
        Surface("RoadZ" + std::to_string(n), roads->transform(), {g, -kRoadThickness / 2, 0},
                {CareerCity::kRoadWidth, kRoadThickness, length}, kAsphalt);
        ++n;
    }
    // Centre lines: drawn only, a hair above the asphalt.
    SceneObject* lines = Node("RoadLines", root);
    n = 0;
    for (float g : CareerCity::kRoadLines) {
        Shape("LineX" + std::to_string(n), lines->transform(), PrimitiveMesh::Box, {0, 0.01f, g},
              {length, 0.02f, 0.3f}, kLine);
        Shape("LineZ" + std::to_string(n), lines->transform(), PrimitiveMesh::Box, {g, 0.012f, 0},
              {0.3f, 0.02f, length}, kLine);
        ++n;
    }
}

void BuildGroundAndWalls(Transform* root) {
    const float side = 2.0f * CareerCity::kWall;
    Surface("Ground", root, {0, kGroundTop - 0.5f, 0}, {side, 1.0f, side}, kGrass);
    SceneObject* walls = Node("BoundaryWalls", root);
    const float w = CareerCity::kWall;
    SolidBox("WallN", walls->transform(), {0, 3, w}, {side, 6, 2}, kWallColor);
    SolidBox("WallS", walls->transform(), {0, 3, -w}, {side, 6, 2}, kWallColor);
    SolidBox("WallE", walls->transform(), {w, 3, 0}, {2, 6, side}, kWallColor);
    SolidBox("WallW", walls->transform(), {-w, 3, 0}, {2, 6, side}, kWallColor);
}

// Blocks between the roads hold buildings; a few are parks (left for the decoration).
void BuildBlocks(Transform* root) {
    SceneObject* buildings = Node("Buildings", root);
    Lcg rng{20240611u};
    const auto& g = CareerCity::kRoadLines;
    // The blocks outside the outer roads, between them and the walls, stay open.
    int count = 0;
    for (size_t i = 0; i + 1 < g.size(); ++i) {
        for (size_t j = 0; j + 1 < g.size(); ++j) {
            const bool park = (i == 2 && j == 2) || (i == 0 && j == 4) || (i == 4 && j == 1);
            const float x0 = g[i] + CareerCity::kRoadWidth / 2 + kSetback;
            const float x1 = g[i + 1] - CareerCity::kRoadWidth / 2 - kSetback;
            const float z0 = g[j] + CareerCity::kRoadWidth / 2 + kSetback;
            const float z1 = g[j + 1] - CareerCity::kRoadWidth / 2 - kSetback;
            if (park) continue;
            // A 3 x 3 arrangement; the middle lot is a courtyard.
            const float cell = (x1 - x0) / 3.0f;
            for (int a = 0; a < 3; ++a) {
                for (int b = 0; b < 3; ++b) {
                    if (a == 1 && b == 1) continue;
                    const float w = rng.Range(cell * 0.55f, cell * 0.85f);
                    const float d = rng.Range(cell * 0.55f, cell * 0.85f);
                    const float h = rng.Range(10.0f, 60.0f) * (i == 2 || j == 2 ? 1.5f : 1.0f);
                    const float cx = x0 + cell * (a + 0.5f);
                    const float cz = z0 + (z1 - z0) / 3.0f * (b + 0.5f);
                    const Color c = kFacades[count % (sizeof(kFacades) / sizeof(kFacades[0]))];
                    SceneObject* house = SolidBox("Building" + std::to_string(count), buildings->transform(),
                                                  {cx, h / 2 + kGroundTop, cz}, {w, h, d}, c);
                    // Roof detail, drawn only: the high level of detail.
                    SceneObject* roof =
                        Shape("Roof", house->transform(), PrimitiveMesh::Box, {0, h / 2 + 0.6f, 0},
                              {w * 0.4f, 1.2f, d * 0.4f}, Color{0.35f, 0.35f, 0.38f});
                    roof->AddComponent<HighLODs>();
                    ++count;
                }
            }
        }
    }
}

// --------------------------------------------------------------- routes

std::optional<float> LineOf(float v) {
    for (float g : CareerCity::kRoadLines)
        if (std::fabs(v - g) <= CareerCity::kRoadWidth / 2) return g;
    return std::nullopt;
}

struct RoadPoint {
    Vector3 at;                         // on a centre line
    std::optional<float> xLine, zLine;  // the lines it lies on (both at a crossing)
};

std::optional<RoadPoint> Snap(Vector3 p) {
    if (std::fabs(p.x) > CareerCity::kRoadEnd + CareerCity::kRoadWidth / 2 ||
        std::fabs(p.z) > CareerCity::kRoadEnd + CareerCity::kRoadWidth / 2)
        return std::nullopt;
    std::optional<float> onX = LineOf(p.x);  // a road along z at x = line
    std::optional<float> onZ = LineOf(p.z);  // a road along x at z = line
    if (!onX && !onZ) return std::nullopt;
    RoadPoint r;
    if (onX && onZ) {
        r.at = {*onX, 0, *onZ};
    } else if (onX) {
        r.at = {*onX, 0, p.z};
    } else {
        r.at = {p.x, 0, *onZ};
    }
    r.xLine = onX;
    r.zLine = onZ;
    return r;
}

}  // namespace

void CareerCity::Build(Transform* root) {
    BuildGroundAndWalls(root);
    BuildRoads(root);
    BuildBlocks(root);
}

bool CareerCity::OnRoad(Vector3 p) {
    return Snap(p).has_value();
}

bool CareerCity::RunsAlongZ(Vector3 p) {
    return LineOf(p.x).has_value();
}

float CareerCity::Length(const std::vector<Vector3>& polyline) {
    float l = 0;
    for (size_t i = 1; i < polyline.size(); ++i) l += Vector3::Distance(polyline[i - 1], polyline[i]);
    return l;
}

std::vector<Vector3> CareerCity::Route(Vector3 from, Vector3 to) {
    std::optional<RoadPoint> a = Snap(from), b = Snap(to);
    if (!a || !b) return {};
    // Nodes: every crossing, then the two ends.
    std::vector<RoadPoint> nodes;
    for (float x : kRoadLines)
        for (float z : kRoadLines) nodes.push_back({{x, 0, z}, x, z});
    const size_t start = nodes.size();
    nodes.push_back(*a);
    const size_t goal = nodes.size();
    nodes.push_back(*b);

    // Edges join neighbours along each line.
    std::vector<std::vector<size_t>> adjacent(nodes.size());
    auto joinAlong = [&](bool alongZ, float line) {
        std::vector<size_t> on;
        for (size_t k = 0; k < nodes.size(); ++k) {
            const std::optional<float>& l = alongZ ? nodes[k].xLine : nodes[k].zLine;
            if (l && *l == line) on.push_back(k);
        }
        std::sort(on.begin(), on.end(), [&](size_t p, size_t q) {
            return alongZ ? nodes[p].at.z < nodes[q].at.z : nodes[p].at.x < nodes[q].at.x;
        });
        for (size_t k = 1; k < on.size(); ++k) {
            adjacent[on[k - 1]].push_back(on[k]);
            adjacent[on[k]].push_back(on[k - 1]);
        }
    };
    for (float g : kRoadLines) {
        joinAlong(true, g);
        joinAlong(false, g);
    }

    std::vector<float> dist(nodes.size(), std::numeric_limits<float>::infinity());
    std::vector<size_t> prev(nodes.size(), SIZE_MAX);
    using Item = std::pair<float, size_t>;
    std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
    dist[start] = 0;
    open.push({0, start});
    while (!open.empty()) {
        auto [d, k] = open.top();
        open.pop();
        if (d > dist[k]) continue;
        for (size_t n : adjacent[k]) {
            const float nd = d + Vector3::Distance(nodes[k].at, nodes[n].at);
            if (nd < dist[n]) {
                dist[n] = nd;
                prev[n] = k;
                open.push({nd, n});
            }
        }
    }
    if (prev[goal] == SIZE_MAX && goal != start) return {};
    std::vector<Vector3> out;
    for (size_t k = goal; k != SIZE_MAX; k = prev[k]) out.push_back(nodes[k].at);
    std::reverse(out.begin(), out.end());
    // Drop repeated points (an end on a crossing).
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

}  // namespace content::career

#include "content/career/CareerCity.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <memory>
#include <optional>
#include <queue>
#include <string>

#include "content/common/Lcg.h"
#include "content/common/Shapes.h"
#include "game/career/HighLODs.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Texture2D.h"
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

constexpr float kWalkWidth = 5.0f;  // sidewalk, from the road edge outward
constexpr float kWalkTop = 0.12f;
constexpr float kKerbWidth = 0.3f;  // the kerb stones along the sidewalk's road edge
constexpr float kKerbTop = 0.16f;
constexpr float kZebraDepth = 3.0f;  // along the road, just before a crossing
constexpr float kStorey = 3.4f;      // one band of windows per storey
constexpr float kDash = 3.0f;        // centre line: dash and gap

const Color kAsphalt{0.2f, 0.2f, 0.22f};
const Color kLine{0.92f, 0.92f, 0.85f};
const Color kGrass{0.33f, 0.52f, 0.27f};
const Color kPaving{0.62f, 0.6f, 0.56f};
const Color kWallColor{0.55f, 0.5f, 0.45f};
const Color kFacades[] = {{0.85f, 0.72f, 0.55f}, {0.78f, 0.45f, 0.35f}, {0.9f, 0.88f, 0.8f},
                          {0.55f, 0.62f, 0.7f},  {0.95f, 0.8f, 0.4f},   {0.6f, 0.75f, 0.65f},
                          {0.7f, 0.55f, 0.75f},  {0.93f, 0.6f, 0.62f},  {0.45f, 0.72f, 0.78f},
                          {0.82f, 0.62f, 0.3f}};

// The city's painted surfaces, made once per build and shared by every object that shows
// them: the renderer draws each in one instanced call.
struct Paints {
    std::shared_ptr<Texture2D> facade;  // one storey: wall, a band of windows, wall
    std::shared_ptr<Texture2D> kerb;    // black and yellow blocks
    std::shared_ptr<Texture2D> zebra;   // white stripes on asphalt
    std::shared_ptr<Texture2D> dash;    // a centre-line dash and its gap

    // Stripes across u: `first` over the first half of the texture, `second` over the rest.
    // Point sampled: on a long thin strip the tiling squeezes v, and a mipmap would pick its
    // one-texel level and blur the stripes into their average colour.
    static std::shared_ptr<Texture2D> Stripes(Color first, Color second) {
        auto t = std::make_shared<Texture2D>(16, 4);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 16; ++x) t->SetPixel(x, y, x < 8 ? first : second);
        t->filterMode = FilterMode::Point;
        t->Apply();
        return t;
    }

    static Paints Make() {
        Paints p;
        // Multiplied by each building's colour: the wall shows it, the glass darkens it.
        constexpr int kSide = 32;
        p.facade = std::make_shared<Texture2D>(kSide, kSide);
        const Color wall = Color::white(), glass{0.28f, 0.33f, 0.42f}, sky{0.55f, 0.62f, 0.72f},
                    sill{0.78f, 0.78f, 0.76f};
        for (int y = 0; y < kSide; ++y) {
            for (int x = 0; x < kSide; ++x) {
                Color c = wall;
                if (y == 9) c = sill;
                if (y >= 10 && y < 26) c = (x % 16) < 2 ? wall : y >= 23 ? sky : glass;
                p.facade->SetPixel(x, y, c);
            }
        }
        p.facade->Apply();
        p.kerb = Stripes(Color{0.12f, 0.12f, 0.12f}, Color{0.95f, 0.8f, 0.15f});
        p.zebra = Stripes(kLine, kAsphalt);
        p.dash = Stripes(kLine, kAsphalt);
        return p;
    }
};

// A drawn-only strip lying along x (its local u), painted with `paint` repeated every
// `repeat` metres; `alongZ` turns it to run along z.
SceneObject* Strip(const std::string& name, Transform* parent, Vector3 centre, float length, float width,
                   float height, Color color, const std::shared_ptr<Texture2D>& paint, float repeat,
                   bool alongZ) {
    SceneObject* o = Shape(name, parent, PrimitiveMesh::Box, centre, {length, height, width}, color,
                           alongZ ? Vector3{0, 90, 0} : Vector3{});
    auto* r = o->GetComponent<MeshRenderer>();
    r->castShadows = false;
    if (paint) {
        r->texture = paint;
        r->textureTiling = std::max(1.0f, std::round(length / repeat));
    }
    return o;
}

// A flat rectangle collider `top` above its object's origin. Long road and ground surfaces
// collide as triangles rather than boxes: rays against boxes hundreds of metres long lose
// the precision that the vehicles' wheel rays need.
void FlatTop(SceneObject* o, float sizeX, float sizeZ, float top) {
    auto mesh = std::make_shared<TriangleMesh>();
    const float x = sizeX / 2, z = sizeZ / 2;
    mesh->vertices = {{-x, top, -z}, {-x, top, z}, {x, top, z}, {x, top, -z}};
    mesh->triangles = {0, 1, 2, 0, 2, 3};
    o->AddComponent<MeshCollider>()->SetSharedMesh(mesh);
}

SceneObject* Surface(const std::string& name, Transform* parent, Vector3 centre, Vector3 size, Color color) {
    SceneObject* o = Shape(name, parent, PrimitiveMesh::Box, centre, size, color);
    FlatTop(o, size.x, size.z, size.y / 2);
    return o;
}

// Stretches of a road between its crossings (and past the outer ones to its ends), as
// (from, to) along the road.
std::vector<std::pair<float, float>> Stretches() {
    const auto& g = CareerCity::kRoadLines;
    const float half = CareerCity::kRoadWidth / 2, end = CareerCity::kRoadEnd + half;
    std::vector<std::pair<float, float>> out{{-end, g.front() - half}};
    for (size_t i = 0; i + 1 < g.size(); ++i) out.emplace_back(g[i] + half, g[i + 1] - half);
    out.emplace_back(g.back() + half, end);
    return out;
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
}

// Drawn only, a hair above the asphalt: dashed centre lines between the crossings and a zebra
// crossing on every way into one.
void BuildMarkings(Transform* root, const Paints& paints) {
    SceneObject* lines = Node("RoadLines", root);
    SceneObject* zebras = Node("Crossings", root);
    const float half = CareerCity::kRoadWidth / 2;
    int n = 0;
    for (float g : CareerCity::kRoadLines) {
        for (auto [from, to] : Stretches()) {
            const float mid = (from + to) / 2, span = to - from - 2 * kZebraDepth;
            Strip("LineX" + std::to_string(n), lines->transform(), {mid, 0.01f, g}, span, 0.3f, 0.02f,
                  Color::white(), paints.dash, 2 * kDash, false);
            Strip("LineZ" + std::to_string(n), lines->transform(), {g, 0.012f, mid}, span, 0.3f, 0.02f,
                  Color::white(), paints.dash, 2 * kDash, true);
            ++n;
        }
        for (float c : CareerCity::kRoadLines) {
            // The four ways into the crossing (g, c) of the road along x at z = c and the road
            // along z at x = g; the stripes run along the road, so the strip lies across it.
            for (float side : {-1.0f, 1.0f}) {
                const float at = side * (half + kZebraDepth / 2);
                Strip("ZebraX", zebras->transform(), {g + at, 0.015f, c}, CareerCity::kRoadWidth - 2,
                      kZebraDepth, 0.02f, Color::white(), paints.zebra, 1.6f, true);
                Strip("ZebraZ", zebras->transform(), {g, 0.015f, c + at}, CareerCity::kRoadWidth - 2,
                      kZebraDepth, 0.02f, Color::white(), paints.zebra, 1.6f, false);
            }
        }
    }
}

// Raised (drawn-only) sidewalks on both sides of every road stretch, edged with painted kerb
// stones. The roads along x own the corners; the roads along z stop short of them.
void BuildSidewalks(Transform* root, const Paints& paints) {
    SceneObject* walks = Node("Sidewalks", root);
    const float half = CareerCity::kRoadWidth / 2;
    int n = 0;
    for (float g : CareerCity::kRoadLines) {
        for (auto [from, to] : Stretches()) {
            for (float side : {-1.0f, 1.0f}) {
                const float walk = g + side * (half + kWalkWidth / 2);
                const float kerb = g + side * (half + kKerbWidth / 2);
                const std::string k = std::to_string(n++);
                // Along x: the whole stretch, corners included.
                const float lx = to - from, mx = (from + to) / 2;
                Strip("WalkX" + k, walks->transform(), {mx, kWalkTop / 2 + kGroundTop, walk}, lx, kWalkWidth,
                      kWalkTop, kPaving, nullptr, 1, false);
                Strip("KerbX" + k, walks->transform(), {mx, kKerbTop / 2 + kGroundTop, kerb}, lx, kKerbWidth,
                      kKerbTop, Color::white(), paints.kerb, 2.0f, false);
                // Along z: between the corners.
                const float lz = to - from - 2 * kWalkWidth;
                if (lz <= 0) continue;
                Strip("WalkZ" + k, walks->transform(), {walk, kWalkTop / 2 + kGroundTop, mx}, lz, kWalkWidth,
                      kWalkTop, kPaving, nullptr, 1, true);
                Strip("KerbZ" + k, walks->transform(), {kerb, kKerbTop / 2 + kGroundTop, mx},
                      lx - 2 * kKerbWidth, kKerbWidth, kKerbTop, Color::white(), paints.kerb, 2.0f, true);
            }
        }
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

Color Shade(Color c, float f) {
    return Color{std::min(1.0f, c.r * f), std::min(1.0f, c.g * f), std::min(1.0f, c.b * f), c.a};
}

// A tower of `storeys` with a band of windows on each, capped by a cornice. Returns the top.
float Tower(const std::string& name, Transform* parent, Vector3 base, float w, float d, int storeys, Color c,
            const Paints& paints, bool solid) {
    const float h = kStorey * static_cast<float>(storeys);
    const Vector3 centre = base + Vector3{0, h / 2, 0};
    SceneObject* body = solid ? SolidBox(name, parent, centre, {w, h, d}, c)
                              : Shape(name, parent, PrimitiveMesh::Box, centre, {w, h, d}, c);
    auto* r = body->GetComponent<MeshRenderer>();
    r->texture = paints.facade;
    r->textureTiling = static_cast<float>(storeys);
    // The cornice hides the roof, which would show the window bands too.
    Shape("Cornice", parent, PrimitiveMesh::Box, base + Vector3{0, h + 0.2f, 0}, {w + 0.5f, 0.6f, d + 0.5f},
          Shade(c, 0.7f));
    return base.y + h + 0.5f;
}

// Blocks between the roads hold buildings; a few are parks (left for the decoration).
void BuildBlocks(Transform* root, const Paints& paints) {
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
            const bool central = i == 2 || j == 2;
            // A 3 x 3 arrangement; the middle lot is a courtyard.
            const float cell = (x1 - x0) / 3.0f;
            for (int a = 0; a < 3; ++a) {
                for (int b = 0; b < 3; ++b) {
                    if (a == 1 && b == 1) continue;
                    const float w = rng.Range(cell * 0.55f, cell * 0.85f);
                    const float d = rng.Range(cell * 0.55f, cell * 0.85f);
                    // Mostly low and mid-rise, with the odd tower; taller toward the centre.
                    const float pick = rng.Next();
                    int storeys = pick < 0.45f   ? 3 + static_cast<int>(rng.Range(0, 4))
                                  : pick < 0.85f ? 6 + static_cast<int>(rng.Range(0, 6))
                                                 : 12 + static_cast<int>(rng.Range(0, 7));
                    if (central) storeys += storeys / 2;
                    const float cx = x0 + cell * (a + 0.5f);
                    const float cz = z0 + (z1 - z0) / 3.0f * (b + 0.5f);
                    const size_t hue = static_cast<size_t>(rng.Range(0, 0.999f) * std::size(kFacades));
                    const Color c = Shade(kFacades[hue], rng.Range(0.88f, 1.08f));
                    const std::string name = "Building" + std::to_string(count);
                    float top = Tower(name, buildings->transform(), {cx, kGroundTop, cz}, w, d, storeys, c,
                                      paints, true);
                    // Taller ones step back into a narrower upper part.
                    if (storeys >= 8 && rng.Next() < 0.5f)
                        top = Tower(name + "Upper", buildings->transform(), {cx, top, cz}, w * 0.65f,
                                    d * 0.65f, 2 + static_cast<int>(rng.Range(0, 4)), c, paints, false);
                    // Roof detail, drawn only: the high level of detail.
                    SceneObject* roof =
                        Shape("Roof", buildings->transform(), PrimitiveMesh::Box, {cx, top + 0.6f, cz},
                              {w * 0.3f, 1.2f, d * 0.3f}, Color{0.35f, 0.35f, 0.38f});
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
    const Paints paints = Paints::Make();
    BuildGroundAndWalls(root);
    BuildRoads(root);
    BuildMarkings(root, paints);
    BuildSidewalks(root, paints);
    BuildBlocks(root, paints);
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

#include "content/endless/RoadsideDressing.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

#include "content/common/Lcg.h"
#include "content/common/Shapes.h"
#include "game/endless/myCameraFolloiwScript.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Texture2D.h"

using namespace engine;
using namespace content::shapes;

namespace content::endless {

namespace {

const Color kAsphalt{0.22f, 0.22f, 0.24f};
const Color kPavement{0.62f, 0.62f, 0.6f};
const Color kKerb{0.8f, 0.8f, 0.78f};
const Color kPole{0.3f, 0.31f, 0.34f};
const Color kLamp{1.0f, 0.95f, 0.75f};
const Color kTrunk{0.4f, 0.26f, 0.12f};
const Color kFacades[] = {{0.86f, 0.78f, 0.66f}, {0.78f, 0.5f, 0.38f}, {0.9f, 0.88f, 0.82f},
                          {0.62f, 0.7f, 0.78f},  {0.92f, 0.8f, 0.5f},  {0.7f, 0.62f, 0.56f}};
const Color kSkyline[] = {{0.62f, 0.68f, 0.8f}, {0.58f, 0.64f, 0.77f}, {0.66f, 0.71f, 0.82f}};

constexpr float kPavementWidth = 3.5f;
constexpr float kDashRepeat = 12.0f;  // metres: a 6 m dash and a 6 m gap

MeshRenderer* Box(const char* name, Transform* parent, Vector3 at, Vector3 size, Color c,
                  bool shadows = true) {
    auto* r = Shape(name, parent, PrimitiveMesh::Box, at, size, c)->GetComponent<MeshRenderer>();
    r->castShadows = shadows;
    return r;
}

// Textures shared by every patch of a run.
struct Textures {
    std::shared_ptr<Texture2D> dash, fence, facade;
};

std::shared_ptr<Texture2D> Dash() {
    // Along v (the length of a lane line's top): white for half the repeat, asphalt after.
    auto t = std::make_shared<Texture2D>(1, 4, TextureFormat::RGB24);
    t->filterMode = FilterMode::Point;
    for (int y = 0; y < 4; ++y) t->SetPixel(0, y, y < 2 ? Color{0.95f, 0.95f, 0.95f} : kAsphalt);
    t->Apply();
    return t;
}

std::shared_ptr<Texture2D> Fence() {
    // Along u (the length of the fence's side): white pickets before the dark hedge.
    auto t = std::make_shared<Texture2D>(4, 1, TextureFormat::RGB24);
    t->filterMode = FilterMode::Point;
    const Color picket{0.93f, 0.93f, 0.9f}, hedge{0.13f, 0.32f, 0.14f};
    for (int x = 0; x < 4; ++x) t->SetPixel(x, 0, x == 0 ? picket : hedge);
    t->Apply();
    return t;
}

std::shared_ptr<Texture2D> Facade() {
    // One storey: wall, then a band of two windows with a pier between; tinted by the colour.
    constexpr int kSide = 8;
    auto t = std::make_shared<Texture2D>(kSide, kSide, TextureFormat::RGB24);
    t->filterMode = FilterMode::Point;
    const Color wall{1, 1, 1}, glass{0.22f, 0.3f, 0.42f}, sill{0.75f, 0.75f, 0.75f};
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            const bool window = y >= 3 && y <= 6 && x % 4 != 0;
            t->SetPixel(x, y, window ? glass : (y == 2 ? sill : wall));
        }
    t->Apply();
    return t;
}

const Textures& Shared() {
    // Textures are immutable once applied; every world shares them.
    static const Textures textures{Dash(), Fence(), Facade()};
    return textures;
}

void LaneLines(Transform* t, float length, float halfWidth) {
    const float mid = length / 2;
    for (float x : {-3.75f, -1.25f, 1.25f, 3.75f}) {
        MeshRenderer* line = Box("Lane", t, {x, 0.01f, mid}, {0.14f, 0.02f, length}, Color::white(), false);
        line->texture = Shared().dash;
        line->textureTiling = length / kDashRepeat;
    }
    for (float x : {-halfWidth + 0.3f, halfWidth - 0.3f}) {
        Box("Edge", t, {x, 0.01f, mid}, {0.2f, 0.02f, length}, Color{1.0f, 0.8f, 0.1f}, false)->emissive =
            true;
    }
}

void Lamp(Transform* t, float x, float z, float side) {
    // The arm reaches over the kerb towards the road (side is -1 on the left, 1 on the right).
    SceneObject* lamp = Node("Lamp", t, {x, 0, z});
    Box("Pole", lamp->transform(), {0, 3.2f, 0}, {0.16f, 6.4f, 0.16f}, kPole);
    Box("Arm", lamp->transform(), {-side * 0.8f, 6.35f, 0}, {1.7f, 0.12f, 0.14f}, kPole, false);
    Box("Light", lamp->transform(), {-side * 1.45f, 6.22f, 0}, {0.7f, 0.14f, 0.35f}, kLamp, false)->emissive =
        true;
}

void Tree(Transform* t, float x, float z, float size, float green) {
    SceneObject* tree = Node("Tree", t, {x, 0, z});
    Shape("Trunk", tree->transform(), PrimitiveMesh::Cylinder, {0, 1.3f * size, 0},
          {0.35f, 2.6f * size, 0.35f}, kTrunk);
    Shape("Crown", tree->transform(), PrimitiveMesh::Sphere, {0, 3.3f * size, 0},
          {2.6f * size, 2.8f * size, 2.6f * size}, Color{0.16f, green, 0.17f});
}

// One side of the road: pavement, kerb, fence, lamps and trees, then the buildings.
void Side(Transform* t, float length, float halfWidth, float side, Lcg& rng) {
    const float mid = length / 2;
    const float pavementX = side * (halfWidth + kPavementWidth / 2);
    Box("Pavement", t, {pavementX, 0.06f, mid}, {kPavementWidth, 0.12f, length}, kPavement, false);
    Box("Kerb", t, {side * (halfWidth + 0.1f), 0.09f, mid}, {0.2f, 0.18f, length}, kKerb, false);
    const float fenceX = side * (halfWidth + kPavementWidth + 0.2f);
    // A strip as long as the patch would fill a band of the shadow map for a hand's width of
    // shadow: it casts none.
    MeshRenderer* fence = Box("Fence", t, {fenceX, 0.55f, mid}, {0.12f, 1.1f, length}, Color::white(), false);
    fence->texture = Shared().fence;
    fence->textureTiling = length / 0.6f;  // a picket every 60 cm
    Box("FenceRail", t, {fenceX, 1.12f, mid}, {0.16f, 0.07f, length}, Color{0.93f, 0.93f, 0.9f}, false);

    // Lamps and trees alternate along the pavement's outer half.
    constexpr float kSpacing = 60.0f;
    const float offset = side > 0 ? kSpacing / 2 : 0.0f;
    int n = 0;
    for (float z = 10.0f + offset; z < length - 5.0f; z += kSpacing, ++n) {
        Lamp(t, side * (halfWidth + 0.6f), z, side);
        Tree(t, side * (halfWidth + kPavementWidth - 1.0f), z + kSpacing / 2, rng.Range(0.85f, 1.2f),
             0.38f + 0.1f * static_cast<float>(n % 3));
    }

    // Lots of 20 to 36 m behind the fence: mostly buildings, now and then a gap with a tree.
    const float front = halfWidth + kPavementWidth + 1.5f;
    const auto& facade = Shared().facade;
    for (float z = 0.0f; z < length - 12.0f;) {
        const float lot = rng.Range(20.0f, 36.0f);
        const float w = std::min(lot - 2.0f, length - z - 2.0f);
        if (rng.Next() < 0.72f) {
            // Low-rise mostly: a wall of towers would fill the view (and a software renderer's
            // time) with facades.
            const int storeys = 2 + static_cast<int>(rng.Range(0.0f, rng.Next() < 0.2f ? 6.0f : 3.5f));
            const float h = 3.2f * static_cast<float>(storeys);
            const float depth = rng.Range(10.0f, 16.0f);
            const float x = side * (front + rng.Range(0.0f, 3.0f) + depth / 2);
            const Color c = kFacades[static_cast<size_t>(rng.Range(0.0f, 0.999f) * std::size(kFacades))];
            MeshRenderer* body = Box("Building", t, {x, h / 2, z + lot / 2}, {depth, h, w}, c);
            body->texture = facade;
            body->textureTiling = static_cast<float>(storeys);
            // The cornice hides the roof, which would show the window bands too.
            Box("Cornice", t, {x, h + 0.25f, z + lot / 2}, {depth + 0.4f, 0.5f, w + 0.4f},
                Color{c.r * 0.7f, c.g * 0.7f, c.b * 0.7f}, false);
        } else {
            Tree(t, side * (front + 4.0f), z + lot / 2, 1.3f, 0.5f);
        }
        z += lot;
    }
}

}  // namespace

void DressRoadPatch(Transform& patch, float length, float roadHalfWidth, int seed) {
    Lcg rng{static_cast<uint32_t>(seed) * 2654435761u + 12345u};
    LaneLines(&patch, length, roadHalfWidth);
    for (float side : {-1.0f, 1.0f}) Side(&patch, length, roadHalfWidth, side, rng);
}

SceneObject* Skyline(SceneObject* runner) {
    constexpr float kAhead = 200.0f;  // within the shortest draw distance
    SceneObject* skyline = Node("Skyline", nullptr, {0, 0, runner->transform()->position().z + kAhead});
    auto* follow = skyline->AddComponent<myCameraFolloiwScript>();
    follow->Camdistance = -kAhead;
    follow->myPlayer = runner;
    Lcg rng{977u};
    for (float side : {-1.0f, 1.0f}) {
        for (int k = 0; k < 9; ++k) {
            const float x = side * (45.0f + 26.0f * static_cast<float>(k) + rng.Range(-6.0f, 6.0f));
            const float h = rng.Range(25.0f, 60.0f) * (k < 2 ? 0.7f : 1.0f);
            const float w = rng.Range(16.0f, 30.0f);
            const Color c = kSkyline[static_cast<size_t>(k) % std::size(kSkyline)];
            const float z = rng.Range(-15.0f, 12.0f);
            // Flat hazy silhouettes: unlit, which is also the cheapest to fill.
            Box("Tower", skyline->transform(), {x, h / 2, z}, {w, h, w}, c, false)->emissive = true;
            if (rng.Next() < 0.35f)
                Box("Spire", skyline->transform(), {x, h + 6.0f, z}, {w * 0.3f, 12.0f, w * 0.3f}, c, false)
                    ->emissive = true;
        }
    }
    return skyline;
}

}  // namespace content::endless

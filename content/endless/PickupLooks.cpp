#include "content/endless/PickupLooks.h"

#include "content/common/Hover.h"
#include "content/common/Shapes.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/engine/SceneObject.h"

using namespace engine;
using namespace content::shapes;

namespace content::endless {

namespace {

const Color kGold{1.0f, 0.8f, 0.1f};
const Color kGoldRim{0.85f, 0.55f, 0.05f};
const Color kGoldBoss{1.0f, 0.95f, 0.55f};

MeshRenderer* Glow(SceneObject* o) {
    auto* r = o->GetComponent<MeshRenderer>();
    r->emissive = true;
    return r;
}

Transform* Look(Transform& pickup, float height, float degreesPerSecond) {
    SceneObject* look = Node("Look", &pickup, {0, height, 0});
    auto* hover = look->AddComponent<Hover>();
    hover->degreesPerSecond = degreesPerSecond;
    return look->transform();
}

}  // namespace

void CoinLook(Transform& pickup, float height, float scale) {
    Transform* t = Look(pickup, height, 220.0f);
    const float d = 0.85f * scale;
    // A disc standing on edge (its axis along z), a darker rim behind the face and a bright
    // boss in its middle; the face glows so that it reads in shadow too.
    Glow(Shape("Face", t, PrimitiveMesh::Cylinder, {}, {d, 0.1f * scale, d}, kGold, {90, 0, 0}));
    Shape("Rim", t, PrimitiveMesh::Cylinder, {}, {d * 1.08f, 0.07f * scale, d * 1.08f}, kGoldRim, {90, 0, 0});
    Glow(Shape("Boss", t, PrimitiveMesh::Cylinder, {}, {d * 0.45f, 0.14f * scale, d * 0.45f}, kGoldBoss,
               {90, 0, 0}));
}

void FuelCanLook(Transform& pickup) {
    Transform* t = Look(pickup, 0.75f, 70.0f);
    const Color red{0.86f, 0.08f, 0.06f};
    const Color dark{0.55f, 0.04f, 0.03f};
    Shape("Can", t, PrimitiveMesh::Box, {}, {0.75f, 1.0f, 0.42f}, red);
    // The pressed cross on both flanks.
    for (float z : {-0.215f, 0.215f})
        for (float angle : {40.0f, -40.0f})
            Shape("Cross", t, PrimitiveMesh::Box, {0, 0, z}, {0.09f, 0.95f, 0.02f}, dark, {0, 0, angle});
    // Three-bar handle and the spout with its yellow cap.
    for (float x : {-0.22f, 0.0f, 0.22f})
        Shape("Grip", t, PrimitiveMesh::Box, {x - 0.05f, 0.58f, 0}, {0.07f, 0.16f, 0.1f}, red);
    Shape("Handle", t, PrimitiveMesh::Box, {-0.05f, 0.66f, 0}, {0.55f, 0.06f, 0.12f}, red);
    Shape("Spout", t, PrimitiveMesh::Cylinder, {0.3f, 0.6f, 0}, {0.14f, 0.28f, 0.14f}, dark, {0, 0, -35});
    Glow(Shape("Cap", t, PrimitiveMesh::Cylinder, {0.39f, 0.73f, 0}, {0.18f, 0.1f, 0.18f},
               Color{1.0f, 0.85f, 0.1f}, {0, 0, -35}));
}

void BoostArrowLook(Transform& pickup) {
    const Color cyan{0.2f, 0.85f, 1.0f};
    // A glowing pad on the road under it, with two chevrons pointing down the road.
    SceneObject* pad = Node("Pad", &pickup, {0, 0.03f, 0});
    Glow(Shape("Plate", pad->transform(), PrimitiveMesh::Box, {}, {1.9f, 0.03f, 2.2f},
               Color{0.05f, 0.3f, 0.45f}));
    for (float z : {-0.45f, 0.45f})
        for (float side : {-1.0f, 1.0f})
            Glow(Shape("Chevron", pad->transform(), PrimitiveMesh::Box, {side * 0.32f, 0.02f, z},
                       {0.8f, 0.02f, 0.2f}, cyan, {0, side * 40.0f, 0}));
    // Over it, an upright arrow that turns to show its edge now and then.
    Transform* t = Look(pickup, 1.2f, 90.0f);
    Glow(Shape("Shaft", t, PrimitiveMesh::Box, {0, -0.2f, 0}, {0.3f, 0.7f, 0.12f}, cyan));
    for (float side : {-1.0f, 1.0f})
        Glow(Shape("Head", t, PrimitiveMesh::Box, {side * 0.19f, 0.22f, 0}, {0.62f, 0.22f, 0.12f}, cyan,
                   {0, 0, -side * 45.0f}));
}

}  // namespace content::endless

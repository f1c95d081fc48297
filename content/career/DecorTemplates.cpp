/*
 * Registers four builder functions by name, each of which furnishes the root object it is given
 * with primitive shapes. A builder first marks its root with the name it is registered under, so
 * the two strings must stay the same. RegisterDecorTemplates has to run before any of these names
 * is looked up.
 */
#include "content/career/DecorTemplates.h"

#include "content/common/Shapes.h"
#include "game/career/RunTimeGenObj.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Templates.h"
#include "platform/vehicle/CameraObstacle.h"

using namespace engine;
using namespace content::shapes;

namespace content::career {

namespace {

void Mark(SceneObject& root, const char* name) {
    root.AddComponent<RunTimeGenObj>()->prefabName = name;
}

void Tree(SceneObject& root) {
    Mark(root, "Tree");
    Shape("Trunk", root.transform(), PrimitiveMesh::Cylinder, {0, 1.5f, 0}, {0.45f, 3.0f, 0.45f},
          Color{0.42f, 0.28f, 0.16f});
    Shape("Crown", root.transform(), PrimitiveMesh::Sphere, {0, 4.2f, 0}, {3.4f, 3.0f, 3.4f},
          Color{0.18f, 0.45f, 0.2f});
    // Trees have no collider (the traffic drives past them); the chase camera stays out of them.
    auto* obstacle = root.AddComponent<vehicle::CameraObstacle>();
    // The radius of 1.9 reaches 0.2 beyond the crown's half width of 1.7.
    obstacle->center = {0, 3.4f, 0};
    obstacle->radius = 1.9f;
}

// The arm runs from the pole to 1.6 along local +z with the light under its end, so the root's
// rotation decides which way the lamp hangs over.
void Lamp(SceneObject& root) {
    Mark(root, "Lamp");
    Shape("Pole", root.transform(), PrimitiveMesh::Cylinder, {0, 3.5f, 0}, {0.2f, 7.0f, 0.2f},
          Color{0.3f, 0.3f, 0.32f});
    Shape("Arm", root.transform(), PrimitiveMesh::Box, {0, 6.9f, 0.8f}, {0.12f, 0.12f, 1.6f},
          Color{0.3f, 0.3f, 0.32f});
    SceneObject* light = Shape("Light", root.transform(), PrimitiveMesh::Box, {0, 6.75f, 1.5f},
                               {0.5f, 0.18f, 0.7f}, Color{1.0f, 0.95f, 0.75f});
    light->GetComponent<MeshRenderer>()->emissive = true;
}

// The back stands at negative z, so whoever sits here faces local +z.
void Bench(SceneObject& root) {
    Mark(root, "Bench");
    const Color wood{0.55f, 0.36f, 0.2f};
    Shape("Seat", root.transform(), PrimitiveMesh::Box, {0, 0.45f, 0}, {1.8f, 0.08f, 0.5f}, wood);
    Shape("Back", root.transform(), PrimitiveMesh::Box, {0, 0.8f, -0.22f}, {1.8f, 0.5f, 0.06f}, wood);
    for (float x : {-0.8f, 0.8f})
        Shape("Leg", root.transform(), PrimitiveMesh::Box, {x, 0.22f, 0}, {0.08f, 0.45f, 0.45f},
              Color{0.2f, 0.2f, 0.2f});
}

void Bush(SceneObject& root) {
    Mark(root, "Bush");
    // A centre at half the height of 1.4 rests the bush on the root's ground level.
    Shape("Leaves", root.transform(), PrimitiveMesh::Sphere, {0, 0.7f, 0}, {2.0f, 1.4f, 2.0f},
          Color{0.22f, 0.5f, 0.22f});
}

}  // namespace

void RegisterDecorTemplates() {
    Templates::Register("Tree", Tree);
    Templates::Register("Lamp", Lamp);
    Templates::Register("Bench", Bench);
    Templates::Register("Bush", Bush);
}

}  // namespace content::career

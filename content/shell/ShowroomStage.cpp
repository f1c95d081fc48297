#include "content/shell/ShowroomStage.h"

#include "content/common/Shapes.h"
#include "content/shell/Turntable.h"
#include "platform/engine/Light.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/physics/BoxCollider.h"

using namespace engine;
using namespace content::shapes;

namespace content {

namespace {

// The room stays dark and matt so that the vehicle under the key light outshines it.
const Color kFloor{0.11f, 0.11f, 0.13f};
const Color kBackdrop{0.13f, 0.15f, 0.22f};
const Color kCove{0.22f, 0.42f, 0.55f};  // the glow strip along the backdrop's foot
const Color kTableBase{0.16f, 0.16f, 0.18f};
const Color kTableTop{0.2f, 0.2f, 0.23f};
const Color kTableLines{0.3f, 0.31f, 0.35f};
constexpr float kTableTopY = 0.12f;

MeshRenderer* Renderer(SceneObject* o) {
    return o->GetComponent<MeshRenderer>();
}

void BuildTurntable() {
    // The base holds the vehicle up; the disc on it turns, its lines showing the turn.
    SceneObject* base = Shape("TurntableBase", nullptr, PrimitiveMesh::Cylinder, {0, 0.04f, 0},
                              {5.0f, 0.08f, 5.0f}, kTableBase);
    AddBox(base, {4.4f, kTableTopY, 4.4f}, false, {0, kTableTopY * 0.5f - 0.04f, 0});
    Renderer(
        Shape("TurntableGlow", nullptr, PrimitiveMesh::Cylinder, {0, 0.03f, 0}, {5.06f, 0.02f, 5.06f}, kCove))
        ->emissive = true;
    SceneObject* disc = Node("Turntable", nullptr, {0, 0.08f, 0});
    disc->AddComponent<Turntable>();
    Shape("Disc", disc->transform(), PrimitiveMesh::Cylinder, {0, 0.02f, 0}, {4.7f, 0.04f, 4.7f}, kTableTop);
    for (int i = 0; i < 4; ++i)
        Shape("Line", disc->transform(), PrimitiveMesh::Box, {0, 0.042f, 0}, {4.4f, 0.004f, 0.05f},
              kTableLines, {0, 45.0f * i, 0});
}

}  // namespace

Transform* BuildShowroomStage(bool turntable) {
    SceneObject* floor = Shape("Floor", nullptr, PrimitiveMesh::Plane, {}, {60, 1, 60}, kFloor);
    AddBox(floor, {60, 0.2f, 60}, false, {0, -0.1f, 0});

    // A cyclorama: a standing arch whose hollow faces the vehicles and the camera in front of
    // them, so that no corner or sky shows behind the vehicle.
    Transform* backdrop = Shape("Backdrop", nullptr, PrimitiveMesh::Arch, {0, 6.0f, 7.0f},
                                {30.0f, 10.0f, 12.0f}, kBackdrop, {90, 0, 0})
                              ->transform();
    Renderer(backdrop->gameObject())->castShadows = false;
    Renderer(Shape("Cove", nullptr, PrimitiveMesh::Arch, {0, 0.06f, 7.0f}, {29.6f, 9.9f, 0.12f}, kCove,
                   {90, 0, 0}))
        ->emissive = true;

    // The key light from high on the camera's side (over the turntable, a faint beam of it).
    SceneObject* key = Node("Key Light", nullptr, {0, 8, -4});
    key->transform()->SetEulerAngles({52, 18, 0});
    auto* light = key->AddComponent<Light>();
    light->intensity = 1.35f;
    light->ambient = 0.3f;
    if (turntable) {
        BuildTurntable();
        MeshRenderer* beam = Renderer(Shape("KeyBeam", nullptr, PrimitiveMesh::Cone, {0, 3.5f, 0},
                                            {5.2f, 7.0f, 5.2f}, {1.0f, 0.95f, 0.8f, 0.06f}));
        beam->castShadows = false;
        beam->emissive = true;
    }
    SceneObject* spot = Node("SpawnPosition", nullptr, {0, turntable ? kTableTopY + 0.1f : 0.1f, 0});
    spot->transform()->SetEulerAngles({0, 150, 0});  // the front turned towards the camera
    return spot->transform();
}

}  // namespace content

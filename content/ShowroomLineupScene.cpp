#include "content/ShowroomLineupScene.h"

#include "content/shell/ShowroomStage.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Quaternion.h"
#include "platform/engine/SceneObject.h"
#include "platform/vehicle.h"

using namespace engine;

namespace content {

namespace {
constexpr float kSpacing = 2.25f;  // metres between neighbours' middles
}

void BuildShowroomLineup(Scene&) {
    BuildShowroomStage(false);
    const int count = vehicle::TemplateCount();
    for (int i = 0; i < count; ++i) {
        const float x = (static_cast<float>(i) - (count - 1) * 0.5f) * kSpacing;
        // Turned three quarters towards the camera: the nose, the open side and the canopy show.
        vehicle::Spawn(i, {x, 0.05f, 0}, Quaternion::Euler(0, 140, 0), false, false, false);
    }
    SceneObject* camera = SceneObject::Create("Main Camera");
    camera->AddComponent<Camera>()->backgroundColor = Color{0.08f, 0.09f, 0.13f, 1.0f};
    camera->transform()->SetPosition({0, 2.7f, -7.4f});
    camera->transform()->LookAt(Vector3{0, 0.9f, 0});
}

}  // namespace content

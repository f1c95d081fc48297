/*
 * Lines up one vehicle for each template in the showroom stage, turns each by its bearing to the
 * camera, and aims the camera at the middle of the row.
 */
#include "content/ShowroomLineupScene.h"

#include <cmath>

#include "content/shell/ShowroomStage.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Mathf.h"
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
    const Vector3 eye{0, 2.4f, -7.9f};
    const int count = vehicle::TemplateCount();
    for (int i = 0; i < count; ++i) {
        // Centres the row on x 0: with six templates the factor runs from -2.5 to 2.5, so x goes
        // from -5.625 to 5.625.
        const Vector3 at{(static_cast<float>(i) - (count - 1) * 0.5f) * kSpacing, 0.05f, 0};
        // Each turned three quarters from the camera alike: the nose, the open side and the canopy.
        const float towardsEye = std::atan2(eye.x - at.x, eye.z - at.z) * Mathf::Rad2Deg;
        // Facing the camera from x 0 takes a yaw of 180, so a vehicle there is turned to 145.
        vehicle::Spawn(i, at, Quaternion::Euler(0, towardsEye - 35.0f, 0), false, false, false);
    }
    SceneObject* camera = SceneObject::Create("Main Camera");
    camera->AddComponent<Camera>()->backgroundColor = Color{0.08f, 0.09f, 0.13f, 1.0f};
    camera->transform()->SetPosition(eye);
    camera->transform()->LookAt(Vector3{0, 0.8f, 0});
}

}  // namespace content

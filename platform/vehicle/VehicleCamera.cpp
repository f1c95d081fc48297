/*
 * Places the camera behind and above the followed vehicle and eases it there in late update. It
 * gives way completely while an enabled ShowroomOrbit sits on the same object, so the two never
 * both move the camera.
 */
#include "platform/vehicle/VehicleCamera.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/vehicle/ShowroomOrbit.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/Vehicles.h"

namespace vehicle {

ShowroomOrbit* VehicleCamera::showroomOrbit() const {
    return GetComponent<ShowroomOrbit>();
}

VehicleController* VehicleCamera::followed() const {
    if (VehicleController* t = target.get()) return t;
    return ActivePlayerVehicle();
}

void VehicleCamera::LateUpdate() {
    if (ShowroomOrbit* orbit = showroomOrbit(); orbit && orbit->isActiveAndEnabled()) return;
    VehicleController* v = followed();
    if (!v || !v->gameObject()->activeInHierarchy()) return;
    engine::Transform* t = v->transform();
    // Flattened so that a slope doesn't tip the camera up or down; a vehicle pointing straight up
    // or down falls back to the world's forward.
    engine::Vector3 back = t->forward();
    back.y = 0;
    back = back.sqrMagnitude() > 1e-6f ? back.normalized() : engine::Vector3::forward();
    engine::Vector3 wanted = t->position() - back * distance + engine::Vector3{0, height, 0};
    // The exponential makes the easing independent of the frame rate: at rate 6 and 1/60 s it
    // covers about 9.5% of the gap.
    const float k = 1.0f - std::exp(-followRate * std::max(0.0f, engine::Time::deltaTime()));
    transform()->SetPosition(engine::Vector3::Lerp(transform()->position(), wanted, k));
    transform()->LookAt(t->position() + engine::Vector3{0, 1.0f, 0});
}

}  // namespace vehicle

/*
 * Advances an angle by real time and turns it into an offset along the target's own forward and
 * right axes, then aims at a point 0.8 above the target's origin. With neither a pivot nor a
 * player vehicle the object stays where it is.
 */
#include "platform/vehicle/ShowroomOrbit.h"

#include <cmath>

#include "platform/engine/Mathf.h"
#include "platform/engine/Time.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/Vehicles.h"

namespace vehicle {

void ShowroomOrbit::LateUpdate() {
    engine::Transform* target = pivot.get();
    if (!target) {
        VehicleController* v = ActivePlayerVehicle();
        target = v ? v->transform() : nullptr;
    }
    if (!target) return;
    // Wrapped at 360, so the angle keeps its precision however long the show runs.
    angle = engine::Mathf::Repeat(angle + degreesPerSecond * engine::Time::unscaledDeltaTime(), 360.0f);
    const float a = angle * engine::Mathf::Deg2Rad;
    engine::Vector3 centre = target->position();
    engine::Vector3 forward = target->forward();
    engine::Vector3 right = target->right();
    engine::Vector3 offset = (forward * std::cos(a) + right * std::sin(a)) * distance;
    transform()->SetPosition(centre + offset + engine::Vector3{0, height, 0});
    transform()->LookAt(centre + engine::Vector3{0, 0.8f, 0});
}

}  // namespace vehicle

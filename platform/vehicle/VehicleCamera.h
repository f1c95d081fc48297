#pragma once
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Vector3.h"

namespace vehicle {

class ShowroomOrbit;
class VehicleController;

// The vehicle camera: follows behind `target`, or the active player vehicle when no target
// is set. While a ShowroomOrbit on the same object is enabled the orbit moves the camera.
// Whatever stands between the vehicle and its place (a solid collider other than the
// vehicle's own, or a CameraObstacle) pulls it in to just short of that, at once; it eases
// back out as the view clears.
class VehicleCamera : public engine::Behaviour {
public:
    engine::Ref<VehicleController> target;
    float distance = 6.0f;
    float height = 2.6f;
    float followRate = 6.0f;  // how quickly it closes on its place behind the vehicle, per second
    float clearance = 0.4f;   // kept between the camera and what it was pulled in by
    float nearest = 1.2f;     // it never comes closer to the vehicle's middle than this

    // Where the camera may stand on the way from `pivot` (the point it looks at) to `wanted`:
    // `wanted` itself when nothing is in between, else the nearer side of the first thing.
    engine::Vector3 Unblocked(engine::Vector3 pivot, engine::Vector3 wanted,
                              const VehicleController* own) const;

    ShowroomOrbit* showroomOrbit() const;  // on the same object, or null
    VehicleController* followed() const;

    void LateUpdate() override;
};

}  // namespace vehicle

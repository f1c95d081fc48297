#pragma once
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"

namespace vehicle {

class ShowroomOrbit;
class VehicleController;

// The vehicle camera: follows behind `target`, or the active player vehicle when no target
// is set. While a ShowroomOrbit on the same object is enabled the orbit moves the camera.
class VehicleCamera : public engine::Behaviour {
public:
    engine::Ref<VehicleController> target;
    float distance = 6.0f;
    float height = 2.6f;
    float followRate = 6.0f;  // how quickly it closes on its place behind the vehicle, per second

    ShowroomOrbit* showroomOrbit() const;  // on the same object, or null
    VehicleController* followed() const;

    void LateUpdate() override;
};

}  // namespace vehicle

#pragma once
#include "platform/vehicle/VehicleModel.h"

namespace engine {
class SceneObject;
}

namespace vehicle {

// Builds a three-wheeled vehicle under `root`: the rickshaw's looks (RickshawLook), a Rigidbody
// with its chassis box, the VehicleController with one steered front wheel and two driven rear
// wheels, and anchors for passengers ("LeftDoor" and "RightDoor" trigger zones,
// "BoardingPoint"; in the body "DriverSeat" and "Seats/Seat0".."Seat4"). The origin is on the
// ground under the vehicle's middle; it faces +z.
void BuildVehicle(engine::SceneObject& root, const VehicleModel& model, int index);

}  // namespace vehicle

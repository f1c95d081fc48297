#pragma once
#include "platform/vehicle/VehicleSpec.h"

namespace engine {
class SceneObject;
}

namespace vehicle {

// Builds a three-wheeled vehicle under `root` from primitives: body, canopy and the style's
// extras, a Rigidbody with its chassis box, the VehicleController with one steered front
// wheel and two driven rear wheels, and anchors for passengers ("LeftDoor" and "RightDoor"
// trigger zones, "BoardingPoint", "DriverSeat", "Seats/Seat0".."Seat4"). The origin is on
// the ground under the vehicle's middle; it faces +z.
void BuildVehicle(engine::SceneObject& root, const VehicleSpec& spec, int index);

}  // namespace vehicle

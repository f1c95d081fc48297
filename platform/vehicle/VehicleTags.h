#pragma once
#include "platform/engine/Tags.h"

namespace vehicle {

// Tags on the objects of every vehicle the package builds; game code matches them in contacts.
struct VehicleTags {
    static constexpr const char* kVehicle = engine::Tags::kPlayer;  // the vehicle's root
    static constexpr const char* kLeftDoor = "LeftDoor";            // the passenger door zones
    static constexpr const char* kRightDoor = "RightDoor";
};

}  // namespace vehicle

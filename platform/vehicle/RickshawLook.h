#pragma once
#include "platform/engine/Vector3.h"
#include "platform/vehicle/VehicleModel.h"

namespace engine {
class Transform;
}

namespace vehicle {

// The visible auto-rickshaw of a catalogue model, built from primitives (every instance of a
// primitive shares one mesh): a sprung "Body" with the rear tub, the passenger bench and its
// backrest, the driver's seat, the front apron with the headlight, the windscreen, a curved
// canopy on six pillars over open sides, tail lights and the style's extras; a "Handlebar" in
// the body; a "Fork" with the front mudguard that carries the front wheel; two rear wheels.
// Under the body two anchors: "DriverSeat" (the seat's top) and "Seats" (the middle of the
// bench's top). The origin is on the ground under the vehicle's middle; it faces +z.
struct RickshawLook {
    static constexpr float kWheelRadius = 0.3f;
    // Wheel centres at rest on the ground.
    static constexpr engine::Vector3 kFrontWheel{0, kWheelRadius, 1.0f};
    static constexpr engine::Vector3 kRearWheelLeft{-0.62f, kWheelRadius, -0.9f};
    static constexpr engine::Vector3 kRearWheelRight{0.62f, kWheelRadius, -0.9f};
    static constexpr float kGripX = 0.29f;  // the handlebar's grips, either side of its middle

    engine::Transform* body = nullptr;
    engine::Transform* handlebar = nullptr;   // turns about its local y with the steering
    engine::Transform* fork = nullptr;        // steers with the front wheel but does not spin
    engine::Transform* frontWheel = nullptr;  // a child of the fork; spins about its local x
    engine::Transform* rearWheels[2] = {};
    engine::Transform* driverSeat = nullptr;
    engine::Transform* bench = nullptr;

    // With `wheelsOnBody` the fork and the rear wheels hang under the body (a vehicle that no
    // physics poses); else they are children of `root`, for the physics to pose in world space.
    static RickshawLook Build(engine::Transform& root, const VehicleModel& model, bool wheelsOnBody);
};

}  // namespace vehicle

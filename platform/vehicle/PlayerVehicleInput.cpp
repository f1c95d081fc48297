/*
 * Turns keys and on-screen pedals into one VehicleInput per frame for the active player vehicle.
 * Pedal presses persist in the world's PedalState until released; Update merges them with the
 * keys, eases the steering towards a speed-limited target and hands the result to the vehicle.
 */
#include "platform/vehicle/PlayerVehicleInput.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Mathf.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/api/CurrentWorld.h"
#include "platform/engine/input/Input.h"
#include "platform/vehicle/PedalState.h"
#include "platform/vehicle/VehicleAutopilot.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/Vehicles.h"

namespace vehicle {

VehicleInput& PedalControls::State() {
    return engine::CurrentWorld::System<PedalState>().pedals;
}

float PlayerVehicleInput::SteerLimit(float forwardSpeed, float topSpeed) const {
    // Reversing counts like driving forwards. At 10 of 20 m/s with steerAtTopSpeed 0.3 the limit
    // is 1 - 0.7 * 0.5 = 0.65.
    const float r = topSpeed > 0 ? std::clamp(std::fabs(forwardSpeed) / topSpeed, 0.0f, 1.0f) : 0.0f;
    return 1.0f + (steerAtTopSpeed - 1.0f) * r;
}

void PlayerVehicleInput::Update() {
    using engine::Input;
    using engine::KeyCode;
    VehicleController* car = ActivePlayerVehicle();
    // Returning here leaves the vehicle's last input and steer_ as they were.
    if (!car || !car->canControl || !car->isActiveAndEnabled()) return;
    if (auto* pilot = car->GetComponent<VehicleAutopilot>(); pilot && pilot->isActiveAndEnabled()) return;
    const VehicleInput& pedals = PedalControls::State();
    auto held = [](KeyCode a, KeyCode b) { return Input::GetKey(a) || Input::GetKey(b) ? 1.0f : 0.0f; };
    VehicleInput in;
    in.throttle = std::max(held(KeyCode::W, KeyCode::UpArrow), pedals.throttle);
    in.brake = std::max(held(KeyCode::S, KeyCode::DownArrow), pedals.brake);
    // Opposite keys cancel out, and the clamp stops key and button together from exceeding full
    // lock.
    const float asked = std::clamp(
        held(KeyCode::D, KeyCode::RightArrow) - held(KeyCode::A, KeyCode::LeftArrow) + pedals.steer, -1.0f,
        1.0f);
    // Frames of the paused game (a time scale near zero) do not move the steering.
    const float dt = std::max(0.0f, engine::Time::deltaTime());
    const float target = asked * SteerLimit(car->forwardSpeed(), car->model.topSpeedKmh / 3.6f);
    // Rising means moving further out on the same side; crossing over or easing off uses the
    // return time.
    const bool rising =
        target != 0 && (steer_ == 0 || (target > 0) == (steer_ > 0)) && std::fabs(target) > std::fabs(steer_);
    const float seconds = rising ? steerRiseSeconds : steerReturnSeconds;
    // A 0.02 s frame at 0.4 s moves the steering by 0.05. A time of zero jumps straight to the
    // target, avoiding a division by zero.
    steer_ = seconds > 0 ? engine::Mathf::MoveTowards(steer_, target, dt / seconds) : target;
    in.steer = steer_;
    in.handbrake = Input::GetKey(KeyCode::Space) || pedals.handbrake;
    car->input = in;
}

}  // namespace vehicle

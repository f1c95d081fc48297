/*
 * Merges keyboard and on-screen pedals into one VehicleInput per update and hands it to the active
 * player vehicle. The pedal state lives in the current world, where the buttons write it and
 * Update reads it.
 */
#include "platform/vehicle/PlayerVehicleInput.h"

#include <algorithm>

#include "platform/engine/SceneObject.h"
#include "platform/engine/World.h"
#include "platform/engine/input/Input.h"
#include "platform/vehicle/PedalState.h"
#include "platform/vehicle/VehicleAutopilot.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/Vehicles.h"

namespace vehicle {

VehicleInput& PedalControls::State() {
    return engine::World::Get().GetSystem<PedalState>().pedals;
}

void PlayerVehicleInput::Update() {
    using engine::Input;
    using engine::KeyCode;
    VehicleController* car = ActivePlayerVehicle();
    // Returning early leaves the vehicle's last input as it was.
    if (!car || !car->canControl || !car->isActiveAndEnabled()) return;
    if (auto* pilot = car->GetComponent<VehicleAutopilot>(); pilot && pilot->isActiveAndEnabled()) return;
    const VehicleInput& pedals = PedalControls::State();
    auto held = [](KeyCode a, KeyCode b) { return Input::GetKey(a) || Input::GetKey(b) ? 1.0f : 0.0f; };
    VehicleInput in;
    // The larger source wins, so key and pedal together still give 1.
    in.throttle = std::max(held(KeyCode::W, KeyCode::UpArrow), pedals.throttle);
    in.brake = std::max(held(KeyCode::S, KeyCode::DownArrow), pedals.brake);
    float steer = held(KeyCode::D, KeyCode::RightArrow) - held(KeyCode::A, KeyCode::LeftArrow);
    // Opposite directions cancel out; right key plus right button makes 2, clamped to 1.
    in.steer = std::clamp(steer + pedals.steer, -1.0f, 1.0f);
    in.handbrake = Input::GetKey(KeyCode::Space) || pedals.handbrake;
    car->input = in;
}

}  // namespace vehicle

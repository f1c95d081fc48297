/*
 * Merges keyboard and on-screen buttons into one set of vehicle inputs, rewriting every field it
 * controls each frame so that a released control falls back to zero.
 */
#include "content/career/PlayerDriving.h"

#include <algorithm>

#include "content/common/HoldButton.h"
#include "platform/engine/input/Input.h"
#include "platform/vehicle.h"

using engine::Input;
using engine::KeyCode;

namespace content::career {

namespace {
bool Held(const engine::Ref<HoldButton>& b) {
    return b && b->isPressed();
}
}  // namespace

void PlayerDriving::Update() {
    vehicle::VehicleController* car = vehicle::ActivePlayerVehicle();
    if (!car) return;
    vehicle::VehicleInput& in = car->input;
    const bool gas = Input::GetKey(KeyCode::W) || Input::GetKey(KeyCode::UpArrow) || Held(accelerator);
    const bool stop = Input::GetKey(KeyCode::S) || Input::GetKey(KeyCode::DownArrow) || Held(brake);
    // Key and button steering add up before the clamp: right key with left button cancels to 0,
    // and both to the right make 2, cut to 1.
    float steer = Input::GetAxis("Horizontal");
    if (Held(left)) steer -= 1.0f;
    if (Held(right)) steer += 1.0f;
    in.throttle = gas ? 1.0f : 0.0f;
    in.brake = stop ? 1.0f : 0.0f;
    in.steer = std::clamp(steer, -1.0f, 1.0f);
    in.handbrake = Input::GetKey(KeyCode::Space);
}

}  // namespace content::career

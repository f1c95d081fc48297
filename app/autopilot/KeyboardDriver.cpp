/*
 * Turns the analogue plan of a career driver into on/off key events. Awake adds the planner with
 * its own input writing switched off, Update converts each planned amount into a key state, and
 * Key passes on only the changes. OnDisable releases the keys and destroys the planner, after
 * which Update does nothing.
 */
#include "app/autopilot/KeyboardDriver.h"

#include <cmath>

#include "content/career/CareerDriver.h"
#include "platform/engine/ObjectApi.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/input/Input.h"

namespace app {

namespace {
// Must keep the order of Slot, whose values index both this table and held_.
constexpr engine::KeyCode kKeys[5] = {engine::KeyCode::LeftArrow, engine::KeyCode::RightArrow,
                                      engine::KeyCode::UpArrow, engine::KeyCode::DownArrow,
                                      engine::KeyCode::Space};
enum Slot { kLeft, kRight, kUp, kDown, kSpace };

// Sigma-delta: true on a share of the calls equal to `amount` (0..1).
bool Pulse(float& carry, float amount) {
    // With amount 0.25 the carry goes 0.25, 0.5, 0.75, 1.0: the fourth call returns true and
    // leaves 0. An amount of 1 returns true on each call, so the key is held without gaps.
    carry += amount;
    if (carry >= 1.0f) {
        carry -= 1.0f;
        return true;
    }
    return false;
}
}  // namespace

void KeyboardDriver::Awake() {
    planner_ = gameObject()->AddComponent<content::career::CareerDriver>();
    planner_->writeInput = false;
}

KeyboardDriver::Phase KeyboardDriver::phase() const {
    // The cast needs both phase enums to list the same values in the same order.
    return planner_ ? static_cast<Phase>(planner_->phase()) : Phase::ToPickup;
}

void KeyboardDriver::Key(int slot, bool down) {
    if (held_[slot] == down) return;
    held_[slot] = down;
    engine::Input::FeedKey(kKeys[slot], down);
}

void KeyboardDriver::Update() {
    if (!planner_) return;
    const vehicle::VehicleInput& want = planner_->planned;
    // Both directions share one carry and the sign picks the key, so left and right are not both
    // down after an update.
    bool steerOn = Pulse(carry_[0], std::fabs(want.steer));
    Key(kLeft, steerOn && want.steer < 0);
    Key(kRight, steerOn && want.steer > 0);
    Key(kUp, Pulse(carry_[1], want.throttle));
    Key(kDown, Pulse(carry_[2], want.brake));
    Key(kSpace, want.handbrake);
}

void KeyboardDriver::OnDisable() {
    for (int i = 0; i < 5; ++i) Key(i, false);
    if (planner_) engine::Destroy(planner_.get());
}

}  // namespace app

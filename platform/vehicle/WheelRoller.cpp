/*
 * Turns the change in the object's world position between two late updates into wheel spin and
 * fork steer, so neither speed nor input is read. Spin adds up from frame to frame, while steer
 * eases towards the path's angle. The first update after enabling counts as no travel.
 */
#include "platform/vehicle/WheelRoller.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Mathf.h"
#include "platform/engine/Time.h"

namespace vehicle {

void WheelRoller::OnEnable() {
    placed_ = false;  // a teleport while switched off is no travel
}

void WheelRoller::LateUpdate() {
    engine::Transform* t = transform();
    const engine::Vector3 at = t->position();
    const engine::Vector3 moved = placed_ ? at - last_ : engine::Vector3{};
    last_ = at;
    placed_ = true;
    const float ahead = engine::Vector3::Dot(moved, t->forward());
    const float aside = engine::Vector3::Dot(moved, t->right());
    spin_ = engine::Mathf::Repeat(spin_ + ahead / radius * engine::Mathf::Rad2Deg, 360.0f);
    // The path's angle while it moves; straight ahead again once it stands.
    float target = 0;
    if (std::fabs(ahead) > 1e-4f)
        target =
            std::clamp(std::atan2(aside, std::fabs(ahead)) * engine::Mathf::Rad2Deg, -maxSteer, maxSteer);
    // The exponential makes the easing independent of frame rate: at 1/60 s k is about 0.18, and
    // two such frames close the same gap as one of 1/30 s.
    const float k = 1.0f - std::exp(-12.0f * std::max(0.0f, engine::Time::deltaTime()));
    steer_ += (target - steer_) * k;
    for (const auto& w : wheels)
        if (engine::Transform* wheel = w.get()) wheel->SetLocalEulerAngles({spin_, 0, 0});
    if (engine::Transform* f = fork.get()) f->SetLocalEulerAngles({0, steer_, 0});
}

}  // namespace vehicle

/*
 * Shake() only sets a countdown, restarting any shake in progress; LateUpdate does the turning,
 * and OnDisable removes what is left of it.
 */
#include "platform/engine/CameraShake.h"

#include <cmath>

#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"

namespace engine {

void CameraShake::Shake() {
    remaining_ = duration;
}

void CameraShake::TakeBack() {
    // Since (q * a) * inverse(a) = q, this restores q; resetting applied_ to identity makes a
    // repeated call change nothing.
    transform()->SetLocalRotation(transform()->localRotation() * Quaternion::Inverse(applied_));
    applied_ = Quaternion::identity();
}

void CameraShake::LateUpdate() {
    TakeBack();
    if (remaining_ <= 0.0f) return;
    const float dt = Time::deltaTime();
    remaining_ -= dt;
    if (remaining_ <= 0.0f) return;
    phase_ += dt;
    // Fades linearly: with the defaults, 0.175 s left gives 1.6 * 0.175 / 0.35 = 0.8 degrees.
    const float a = degrees * remaining_ / duration;
    // Two frequencies apart, so the jitter does not read as a swing.
    applied_ = Quaternion::Euler(a * std::sin(phase_ * 53.0f), a * std::sin(phase_ * 37.0f + 1.3f), 0.0f);
    transform()->SetLocalRotation(transform()->localRotation() * applied_);
}

void CameraShake::OnDisable() {
    TakeBack();
    remaining_ = 0.0f;
}

}  // namespace engine

/*
 * Spins an object about the world's vertical and sets its local height afresh from the starting
 * one each frame, so the bob never drifts.
 */
#include "content/common/Hover.h"

#include <cmath>

#include "platform/engine/Mathf.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"

namespace content {

void Hover::Start() {
    restY_ = transform()->localPosition().y;
}

void Hover::Update() {
    const float dt = engine::Time::deltaTime();
    transform()->Rotate({0, degreesPerSecond * dt, 0}, engine::Space::World);
    // Counts whole bobs; wrapping at 1 keeps the sine's argument small.
    phase_ = std::fmod(phase_ + bobPerSecond * dt, 1.0f);
    engine::Vector3 p = transform()->localPosition();
    p.y = restY_ + bobHeight * std::sin(2 * engine::Mathf::PI * phase_);
    transform()->SetLocalPosition(p);
}

}  // namespace content

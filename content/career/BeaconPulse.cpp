/*
 * Advances one phase by game time and derives the ring's size and alpha and the beam's alpha from
 * it, which keeps the two in step.
 */
#include "content/career/BeaconPulse.h"

#include <cmath>

#include "platform/engine/Mathf.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/engine/Time.h"

namespace content::career {

void BeaconPulse::Update() {
    if (period <= 0.0f) return;
    // fmod carries the overshoot into the next pulse: 0.95 + 0.1 becomes 0.05, not 0.
    phase_ = std::fmod(phase_ + engine::Time::deltaTime() / period, 1.0f);
    if (ring) {
        const float d = ringFrom + (ringTo - ringFrom) * phase_;
        ring->size = {d, ring->size.y, d};
        ring->color.a = ringAlpha * (1.0f - phase_);
    }
    if (beam) beam->color.a = beamAlpha * (1.0f + 0.25f * std::sin(2.0f * engine::Mathf::PI * phase_));
}

}  // namespace content::career

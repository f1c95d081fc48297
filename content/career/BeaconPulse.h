#pragma once
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"

namespace engine {
class MeshRenderer;
}

namespace content::career {

// Makes a zone readable from afar: a disc on the ground grows and fades out, again and again,
// under a beam of light whose glow breathes with it. Only its renderers' size and alpha
// change, so a pulse costs no allocation.
class BeaconPulse : public engine::Behaviour {
public:
    engine::Ref<engine::MeshRenderer> ring;
    engine::Ref<engine::MeshRenderer> beam;
    float period = 1.4f;      // seconds of game time per pulse
    float ringFrom = 3.0f;    // ring diameter at the start of a pulse
    float ringTo = 15.0f;     // ... and at its end
    float ringAlpha = 0.8f;   // at the start; it fades to nothing
    float beamAlpha = 0.45f;  // mean; it swings by a quarter either way

    void Update() override;
    float phase() const { return phase_; }  // 0..1 through the current pulse

private:
    float phase_ = 0.0f;
};

}  // namespace content::career

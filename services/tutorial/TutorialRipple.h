#pragma once
#include "platform/engine/Behaviour.h"

namespace Tarnwick::Tutorial {

// Pulses the image on its object outwards and fades it, on real time, so the ripple on the
// tutorial pointer keeps moving while the game clock is stopped.
class TutorialRipple : public engine::Behaviour {
public:
    float period = 1.2f;  // seconds per pulse
    float growth = 0.6f;  // extra scale reached at the end of a pulse
    float startAlpha = 0.85f;

    void OnEnable() override;
    void Update() override;

private:
    void Apply();
    float phase_ = 0.0f;  // 0..1 through the pulse
};

}  // namespace Tarnwick::Tutorial

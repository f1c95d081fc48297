/*
 * Drives a repeating pulse from one phase value: enabling restarts it, each update advances it,
 * and `Apply` derives scale and alpha from it.
 */
#include "services/tutorial/TutorialRipple.h"

#include <cmath>

#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/ui/Image.h"

namespace Tarnwick::Tutorial {

void TutorialRipple::OnEnable() {
    phase_ = 0.0f;
    Apply();
}

void TutorialRipple::Update() {
    if (period <= 0.0f) return;
    // With the defaults, 0.6 s gives phase 0.5, scale 1.3 and alpha 0.425.
    phase_ = std::fmod(phase_ + engine::Time::unscaledDeltaTime() / period, 1.0f);
    Apply();
}

void TutorialRipple::Apply() {
    const float scale = 1.0f + growth * phase_;
    transform()->SetLocalScale({scale, scale, 1.0f});
    if (auto* image = GetComponent<engine::Image>()) image->color.a = startAlpha * (1.0f - phase_);
}

}  // namespace Tarnwick::Tutorial

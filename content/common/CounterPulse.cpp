/*
 * Watches the label's text in Update and, after a change, runs a countdown in remaining_ that
 * blends away from the colour Start recorded and back.
 */
#include "content/common/CounterPulse.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Mathf.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Text.h"

namespace content {

void CounterPulse::Start() {
    if (!Required(label, "label")) return;
    shown_ = label->text;  // the first value is not a change
    base_ = label->color;
}

void CounterPulse::Update() {
    if (!label) return;
    if (label->text != shown_) {
        shown_ = label->text;
        // A change during a pulse restarts it from the beginning.
        remaining_ = seconds;
    }
    if (remaining_ <= 0.0f) return;
    // Clamped to exactly 0, so the last frame has k near 0 and puts size and colour back.
    remaining_ = std::max(0.0f, remaining_ - engine::Time::deltaTime());
    // Up and back down once over the pulse.
    const float k = std::sin(engine::Mathf::PI * (1.0f - remaining_ / seconds));
    // Halfway, remaining_ 0.175 of 0.35 gives k = 1 and a scale of 1.35.
    const float s = 1.0f + (growth - 1.0f) * k;
    label->transform()->SetLocalScale({s, s, 1.0f});
    label->color = engine::Color{base_.r + (flash.r - base_.r) * k, base_.g + (flash.g - base_.g) * k,
                                 base_.b + (flash.b - base_.b) * k, base_.a};
}

}  // namespace content

/*
 * Spin draws the prize first and works out how far the light must travel to reach it; Update then
 * only plays the animation on unscaled time and pays at the end. The target stays set afterwards,
 * which refuses a second spin.
 */
#include "content/minigames/LuckyWheelGame.h"

#include <algorithm>
#include <string>

#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"

namespace {
const engine::Color kDim{0.25f, 0.27f, 0.36f, 1.0f};
const engine::Color kLit{1.0f, 0.84f, 0.2f, 1.0f};
}  // namespace

void LuckyWheelGame::Spin() {
    // The shorter list sets the count, so an index is valid in both.
    const int count = static_cast<int>(std::min(segments.size(), prizes.size()));
    if (spinning_ || target_ >= 0 || count == 0) return;
    if (spinButton) spinButton->interactable = false;
    target_ = engine::Random::Range(0, count);
    // With 8 segments, start 0 and target 5 this gives 24 + 5 = 29 steps, and 29 % 8 is 5 again.
    steps_ = 3 * count + (target_ - start_ + count) % count;  // three full turns, then the prize
    elapsed_ = 0;
    spinning_ = true;
    Say("...");
}

void LuckyWheelGame::Update() {
    if (!spinning_) return;
    const int count = static_cast<int>(std::min(segments.size(), prizes.size()));
    elapsed_ += engine::Time::unscaledDeltaTime();
    const float t = std::min(1.0f, elapsed_ / kSpinSeconds);
    // Half the time already covers 0.875 of the way. At t = 1 the value is exactly 1, so the light
    // rests on the target before the payout.
    const float eased = 1.0f - (1.0f - t) * (1.0f - t) * (1.0f - t);  // fast start, slow stop
    Light((start_ + static_cast<int>(eased * steps_)) % count);
    if (t < 1.0f) return;
    spinning_ = false;
    Award(prizes[target_]);
    Say("You won " + std::to_string(prizes[target_]) + " cash!");
}

void LuckyWheelGame::Light(int segment) {
    for (size_t i = 0; i < segments.size(); ++i)
        if (segments[i]) segments[i]->color = static_cast<int>(i) == segment ? kLit : kDim;
}

/*
 * Compares the running vibration count with the one seen at the last draw, and on a rise shows a
 * frame around the screen that fades over a quarter of a second.
 */
#include "platform/render/VibrationFlash.h"

#include <algorithm>

#include "platform/engine/Time.h"
#include "platform/engine/input/Handheld.h"
#include "platform/render/Painter.h"
#include "platform/render/SpriteBatch.h"

namespace render {

namespace {
constexpr double kSeconds = 0.25;
}

void VibrationFlash::Draw(Painter& p) {
    const int count = engine::Handheld::vibrationCount();
    const double now = engine::Time::realtimeSinceStartupAsDouble();
    // The first draw only records the count, since seen_ starts at -1, so earlier vibrations cause
    // no flash.
    if (seen_ >= 0 && count > seen_) until_ = now + kSeconds;
    seen_ = count;
    if (now >= until_) return;
    const float k = static_cast<float>((until_ - now) / kSeconds);
    const float edge = std::max(6.0f, p.height * 0.015f);
    p.batch.Frame({0, 0, static_cast<float>(p.width), static_cast<float>(p.height)}, edge,
                  {1, 0.85f, 0.3f, 0.6f * k});
}

}  // namespace render

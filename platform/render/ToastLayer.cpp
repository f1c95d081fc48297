/*
 * Draws the current toast, if there is one with text, as a rounded pill with the text centred in
 * it. It keeps no state: size and opacity are worked out afresh on each call.
 */
#include "platform/render/ToastLayer.h"

#include <algorithm>

#include "platform/app_utilities.h"
#include "platform/engine/Time.h"
#include "platform/render/Font.h"
#include "platform/render/Painter.h"
#include "platform/render/SpriteBatch.h"

namespace render {

void ToastLayer::Draw(Painter& p) const {
    auto toast = app_utilities::Utilties::CurrentToast();
    if (!toast || toast->text.empty()) return;
    const double left = toast->expiresAt - engine::Time::realtimeSinceStartupAsDouble();
    // Opaque until 0.3 s remain, then linear: 0.15 s left gives 0.5. The clamp holds an expired
    // toast at 0.
    const float fade = static_cast<float>(std::clamp(left / 0.3, 0.0, 1.0));
    const float size = std::max(16.0f, p.height * 0.028f);
    const float pad = size * 0.8f;
    const float maxWidth = p.width * 0.8f;
    engine::Vector2 text = p.font.Measure(toast->text, size, maxWidth);
    // Padding is added on both sides, so the pill starts one pad left of the centred text.
    engine::Rect pill{(p.width - text.x) / 2 - pad, p.height * 0.12f, text.x + 2 * pad, text.y + pad};
    p.batch.RoundedFill(pill, pill.height / 2, {0.15f, 0.15f, 0.15f, 0.85f * fade});
    TextStyle style;
    style.size = size;
    style.color = {1, 1, 1, fade};
    style.horizontal = TextHAlign::Center;
    style.vertical = TextVAlign::Middle;
    p.font.Draw(p.batch, pill, toast->text, style);
}

}  // namespace render

/*
 * Turns the engine's current screen size and density into layout factors, computed afresh on each
 * call.
 */
#include "services/core/ScreenUtils.h"

#include "platform/engine/ui/Screen.h"

float ScreenUtils::ScaleRatio() {
    // A 2400 x 1080 screen gives 3480 / 3000 = 1.16.
    return static_cast<float>(engine::Screen::width() + engine::Screen::height()) /
           static_cast<float>(EthalonWidth + EthalonHeight);
}

float ScreenUtils::DpxRatio() {
    const float dpi = engine::Screen::dpi();
    return dpi == 0.0f ? 1.0f : dpi / 160.0f;
}

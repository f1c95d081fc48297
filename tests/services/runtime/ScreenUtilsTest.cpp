/*
 * Sets a screen size and density for each row and checks the two ratios that ScreenUtils derives
 * from them.
 */
#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/engine/ui/Screen.h"
#include "services/core/ScreenUtils.h"
#include "tests/support/Harness.h"

namespace {

TEST(ScreenUtilsTest, ScaleRatioAgainstTheReferenceScreenAndDensityRatio) {
    engine::testing::Harness h;
    // The scale is width plus height over 3000, so 2400 x 1080 gives 3480 / 3000 = 1.16 and
    // orientation does not matter. Density is divided by 160; 0 gives 1.
    struct Case {
        int width, height;
        float dpi;
        float scale, dpx;
    } cases[] = {
        {1920, 1080, 160, 1.0f, 1.0f},
        {1280, 720, 0, 2000.0f / 3000.0f, 1.0f},
        {2400, 1080, 480, 3480.0f / 3000.0f, 3.0f},
        {720, 1280, 240, 2000.0f / 3000.0f, 1.5f},
    };
    for (const Case& c : cases) {
        engine::Screen::SetResolution(c.width, c.height);
        engine::Screen::SetDpi(c.dpi);
        EXPECT_FLOAT_EQ(ScreenUtils::ScaleRatio(), c.scale) << c.width << "x" << c.height;
        EXPECT_FLOAT_EQ(ScreenUtils::DpxRatio(), c.dpx) << c.dpi;
    }
}

}  // namespace

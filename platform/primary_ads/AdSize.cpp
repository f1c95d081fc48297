/*
 * Works out anchored adaptive banner sizes in dp from the current screen, and converts sizes to
 * pixels with the density read at each call.
 */
#include "platform/primary_ads/AdSize.h"

#include <algorithm>
#include <cmath>

#include "platform/primary_ads/ScreenMetrics.h"

namespace primary_ads {

AdSize AdSize::Adaptive(int width, bool landscape) {
    ScreenMetrics screen = CurrentScreen();
    float density = screen.Density();
    float longSide = static_cast<float>(std::max(screen.width, screen.height)) / density;
    float shortSide = static_cast<float>(std::min(screen.width, screen.height)) / density;
    float screenWidth = landscape ? longSide : shortSide;
    float screenHeight = landscape ? shortSide : longSide;
    int w = width == FullWidth ? static_cast<int>(std::floor(screenWidth)) : width;
    int h = static_cast<int>(std::lround(w / 6.4));
    int cap = std::min(90, static_cast<int>(screenHeight * 0.15f));
    // The minimum is applied last, so 50 dp wins even where the cap is lower. A 1080 x 2400 screen
    // at density 2.625 is about 914 x 411 dp in landscape: 914 / 6.4 rounds to 143, the cap is 61,
    // the height becomes 61.
    h = std::max(50, std::min(h, cap));
    return AdSize(w, h, Type::AnchoredAdaptive);
}

AdSize AdSize::GetLandscapeAnchoredAdaptiveBannerAdSizeWithWidth(int width) {
    return Adaptive(width, true);
}
AdSize AdSize::GetPortraitAnchoredAdaptiveBannerAdSizeWithWidth(int width) {
    return Adaptive(width, false);
}

float AdSize::WidthInPixels() const {
    ScreenMetrics screen = CurrentScreen();
    // FullWidth is -1, so scaling it by the density would give a negative width.
    if (width_ == FullWidth) return static_cast<float>(screen.width);
    return static_cast<float>(width_) * screen.Density();
}

float AdSize::HeightInPixels() const {
    return static_cast<float>(height_) * CurrentScreen().Density();
}

}  // namespace primary_ads

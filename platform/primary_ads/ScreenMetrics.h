#pragma once

namespace primary_ads {

// The screen as the SDK measures it: pixels and dots per inch.
struct ScreenMetrics {
    int width = 1920;
    int height = 1080;
    float dpi = 160;  // 0: unknown, one dp per pixel as at 160

    // Pixels per density-independent pixel.
    float Density() const { return dpi > 0 ? dpi / 160.0f : 1.0f; }
};

// The current screen. Reads the override when one is set (tests), else the engine's screen.
ScreenMetrics CurrentScreen();
void SetScreenOverride(const ScreenMetrics& metrics);
void ClearScreenOverride();

}  // namespace primary_ads

#pragma once
#include <cstdint>

namespace engine {

// The screen the game draws on, in pixels. The window layer sets the real size and density;
// headless runs and tests start at 1920 x 1080 and 160 dpi (a density ratio of 1), which is
// also what every fresh test world resets to. A dpi of 0 means "unknown", as some devices
// report.
class Screen {
public:
    static int width();
    static int height();
    static float dpi();
    static bool fullScreen();

    // Changing the size re-lays out every canvas at once.
    static void SetResolution(int width, int height);
    static void SetDpi(float dpi);
    static void SetFullScreen(bool fullScreen);

    // Bumped on every size change; canvases compare it to know when to re-lay out.
    static uint64_t version();

    static constexpr int kDefaultWidth = 1920;
    static constexpr int kDefaultHeight = 1080;
    static constexpr float kDefaultDpi = 160.0f;
};

}  // namespace engine

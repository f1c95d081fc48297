#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "platform/engine/FrameDriver.h"

namespace render {

// The window-mode main loop: window, renderer, sound and input around the installed World.
// Runs until the application quits, the window closes or a frame/time limit is reached.
struct WindowRun {
    int width = 1280;
    int height = 720;
    engine::FrameDriver::Limits limits;  // frame and game-time limits
    std::string screenshot;              // PNG of the last frame, written before exiting
    bool uncapped = false;               // neither vsync nor a frame cap (benchmarks)
    bool printStats = true;              // frames, wall time and frames per second at the end

    // Returns the process exit code: 0, or 1 when the window or the screenshot failed.
    int Run();
};

}  // namespace render

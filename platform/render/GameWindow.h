#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace render {

// The window-mode main loop: window, renderer, sound and input around the installed World.
// Runs until the application quits, the window closes or a frame/time limit is reached.
struct WindowRun {
    int width = 1280;
    int height = 720;
    std::optional<int64_t> frames;  // stop after this many frames
    std::optional<double> seconds;  // stop after this much game time
    std::string screenshot;         // PNG of the last frame, written before exiting
    bool uncapped = false;          // neither vsync nor a frame cap (benchmarks)
    bool printStats = true;         // frames, wall time and frames per second at the end

    // Returns the process exit code: 0, or 1 when the window or the screenshot failed.
    int Run();
};

}  // namespace render

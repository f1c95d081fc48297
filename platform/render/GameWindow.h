#pragma once
#include <cstdint>
#include <memory>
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
    bool hostPaced = false;              // the host calls Frame() at its own rate (a browser's
                                         // animation frames): the loop never waits
    float dpi = 0;                       // the screen's dots per inch; 0: the display's
    bool virtualClock = false;           // every frame a 60th of a second of game time, drawn
                                         // as fast as it can be: a session replays frame for
                                         // frame (the quality stays at its starting level)

    WindowRun();
    ~WindowRun();
    WindowRun(const WindowRun&) = delete;
    WindowRun& operator=(const WindowRun&) = delete;

    // Returns the process exit code: 0, or 1 when the window or the screenshot failed.
    int Run();

    // The same run a frame at a time, for a host that owns the loop: Open(), then Frame()
    // until it answers false, then Close() for the exit code. Open() answers false when the
    // window could not be made (Close() then returns 1).
    bool Open();
    bool Frame();
    int Close();

private:
    struct Session;
    std::unique_ptr<Session> session_;
};

}  // namespace render

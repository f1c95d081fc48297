#pragma once
#include <cstdint>
#include <functional>
#include <optional>

namespace engine {

class World;

// The one main loop. The headless runner, the window and the test harness all step the world
// through it, so every run mode executes the same sequence: stop check, events, one frame,
// what follows the frame.
class FrameDriver {
public:
    struct Limits {
        std::optional<int64_t> frames;   // stop after this many frames
        std::optional<double> seconds;   // stop once this much game time has passed
        std::function<bool()> finished;  // stop once this answers true (a session reached its end)
    };

    explicit FrameDriver(World& world, Limits limits = {});

    // One frame of `realSeconds` of real time.
    void Step(double realSeconds);
    // The application quit or a limit is reached.
    bool Done() const;

    // Runs frames until Done(). `nextStep` gives the real seconds of the coming frame (it may
    // wait to pace the loop); `beforeFrame` runs first (window events) and may end the run;
    // `afterFrame` runs after each frame, told whether that frame was the last.
    void Run(const std::function<double()>& nextStep, const std::function<void()>& beforeFrame = {},
             const std::function<void(bool last)>& afterFrame = {});
    // One turn of Run(): false, with no frame run, once the run is done.
    bool RunOne(const std::function<double()>& nextStep, const std::function<void()>& beforeFrame = {},
                const std::function<void(bool last)>& afterFrame = {});

    int64_t frames() const { return frames_; }

private:
    World& world_;
    Limits limits_;
    int64_t frames_ = 0;
};

}  // namespace engine

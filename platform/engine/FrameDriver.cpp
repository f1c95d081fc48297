/*
 * Advances a world frame by frame until a quit request or a limit ends the run. RunOne checks for
 * the end before the frame, again after the before-frame hook, and once more to tell the
 * after-frame hook whether more follow.
 */
#include "platform/engine/FrameDriver.h"

#include "platform/engine/Application.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"

namespace engine {

FrameDriver::FrameDriver(World& world, Limits limits) : world_(world), limits_(std::move(limits)) {}

void FrameDriver::Step(double realSeconds) {
    world_.Frame(realSeconds);
    ++frames_;
}

bool FrameDriver::Done() const {
    if (Application::quitRequested()) return true;
    // An absent limit never stops the run; a limit of 0 stops it before the first frame.
    if (limits_.frames && frames_ >= *limits_.frames) return true;
    if (limits_.seconds && Time::time() >= *limits_.seconds) return true;
    return limits_.finished && limits_.finished();
}

void FrameDriver::Run(const std::function<double()>& nextStep, const std::function<void()>& beforeFrame,
                      const std::function<void(bool last)>& afterFrame) {
    while (RunOne(nextStep, beforeFrame, afterFrame)) {
    }
}

bool FrameDriver::RunOne(const std::function<double()>& nextStep, const std::function<void()>& beforeFrame,
                         const std::function<void(bool last)>& afterFrame) {
    if (Done()) return false;
    if (beforeFrame) {
        beforeFrame();
        // Checked again so that a quit raised by the hook skips both nextStep and the frame.
        if (Done()) return false;
    }
    Step(nextStep());
    if (afterFrame) afterFrame(Done());
    return true;
}

}  // namespace engine

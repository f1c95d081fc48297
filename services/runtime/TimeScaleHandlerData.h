#pragma once
#include <functional>

namespace Tarnwick::Quality {

// One callback queued on the zero-time-scale dispatcher.
struct TimeScaleHandlerData {
    // -1 until a scan has seen the entry; then the real time (seconds since start) at which it
    // becomes due. Kept in double so that long runs do not lose sub-second precision.
    double inisialTime = -1;
    // Wait in real seconds, counted from the first scan that sees the entry; a wait of 0 is -1.
    float remainingTime = 0;
    std::function<void()> action;

    TimeScaleHandlerData() = default;
    TimeScaleHandlerData(float _waitBeforeAction, std::function<void()> _action)
        : remainingTime(_waitBeforeAction == 0 ? -1.0f : _waitBeforeAction), action(std::move(_action)) {}
};

}  // namespace Tarnwick::Quality

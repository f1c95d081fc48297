/*
 * Turns each awaitable into the RoutineWait that the scheduler polls. Durations become absolute
 * deadlines when the co_await is reached, so nothing has to count down afterwards.
 */
#include "platform/engine/Routine.h"

#include "platform/engine/Time.h"

namespace engine::detail {

RoutineWait MakeWait(NextFrame) {
    RoutineWait w;
    w.kind = RoutineWait::Kind::NextFrame;
    // Awaited in frame 7, the routine is due from frame 8, since the scheduler tests for a greater
    // frame count.
    w.afterFrame = Time::frameCount();
    return w;
}

RoutineWait MakeWait(const WaitForSeconds& s) {
    RoutineWait w;
    w.kind = RoutineWait::Kind::GameTime;
    w.until = Time::timeAsDouble() + s.seconds;
    return w;
}

RoutineWait MakeWait(const WaitForSecondsRealtime& s) {
    RoutineWait w;
    w.kind = RoutineWait::Kind::RealTime;
    w.until = Time::realtimeSinceStartupAsDouble() + s.seconds;
    return w;
}

RoutineWait MakeWait(WaitUntil u) {
    RoutineWait w;
    w.kind = RoutineWait::Kind::Predicate;
    w.ready = std::move(u.predicate);
    return w;
}

RoutineWait MakeWait(WaitWhile u) {
    RoutineWait w;
    w.kind = RoutineWait::Kind::Predicate;
    // Inverted so that WaitWhile can share the Predicate kind, which waits for true.
    w.ready = [p = std::move(u.predicate)] { return !p(); };
    return w;
}

}  // namespace engine::detail

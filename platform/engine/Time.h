#pragma once
#include <cstdint>

namespace engine {

// The two clocks as the game reads them; values are those of the current frame. The engine
// keeps them in double precision so that waits and timers stay exact in long sessions; the
// float readings are what game code sees.
class Time {
public:
    static float deltaTime();  // fixedDeltaTime inside FixedUpdate
    static float unscaledDeltaTime();
    static float time();  // game time, stands still at time scale 0
    static double timeAsDouble();
    static float unscaledTime();
    static float realtimeSinceStartup();  // real clock, read live
    static double realtimeSinceStartupAsDouble();
    static float fixedDeltaTime();
    static void SetFixedDeltaTime(float v);
    static float timeScale();
    static void SetTimeScale(float v);
    static int64_t frameCount();
};

}  // namespace engine

#pragma once
#include <cstdint>

namespace engine {

// The two clocks as the game reads them; values are those of the current frame.
class Time {
public:
    static float deltaTime();            // fixedDeltaTime inside FixedUpdate
    static float unscaledDeltaTime();
    static float time();                 // game time, stands still at time scale 0
    static float unscaledTime();
    static float realtimeSinceStartup(); // real clock, read live
    static double realtimeSinceStartupAsDouble();
    static float fixedDeltaTime();
    static void SetFixedDeltaTime(float v);
    static float maximumDeltaTime();
    static float timeScale();
    static void SetTimeScale(float v);
    static float fixedTime();
    static int64_t frameCount();
    static bool inFixedTimeStep();
};

struct TimeState {
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    double time = 0;
    double unscaledTime = 0;
    double fixedTime = 0;
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.0f / 3.0f;
    float timeScale = 1.0f;
    int64_t frameCount = 0;
    double accumulator = 0;
    bool inFixedStep = false;
};

}  // namespace engine

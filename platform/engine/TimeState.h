#pragma once
#include <cstdint>

namespace engine {

// One world's clocks, which the Time facade reads and the world's frame advances.
struct TimeState {
    double deltaTime = 0;
    double unscaledDeltaTime = 0;
    double time = 0;
    double unscaledTime = 0;
    double fixedTime = 0;
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.0f / 3.0f;
    float timeScale = 1.0f;
    int64_t frameCount = 0;
    double accumulator = 0;
    bool inFixedStep = false;
    // The application is in the background (window unfocused or minimised): the game clock
    // stands still whatever the time scale, as a phone's does; real time goes on.
    bool held = false;
};

}  // namespace engine

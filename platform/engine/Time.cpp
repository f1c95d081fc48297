/*
 * Answers time queries from the current world's clocks and holds no state of its own. Inside a
 * fixed step the scaled readings switch to the fixed clock, so the same game code works in both
 * kinds of update. The real-time readings bypass the stored clocks and ask the world directly.
 */
#include "platform/engine/Time.h"

#include "platform/engine/TimeState.h"
#include "platform/engine/api/CurrentWorld.h"

namespace engine {

namespace {
TimeState& Clocks() {
    return CurrentWorld::Clocks();
}
}  // namespace

float Time::deltaTime() {
    return Clocks().inFixedStep ? Clocks().fixedDeltaTime : static_cast<float>(Clocks().deltaTime);
}
float Time::unscaledDeltaTime() {
    return static_cast<float>(Clocks().unscaledDeltaTime);
}
double Time::timeAsDouble() {
    // The float time() goes through here too, so both readings switch clocks together.
    return Clocks().inFixedStep ? Clocks().fixedTime : Clocks().time;
}
float Time::time() {
    return static_cast<float>(timeAsDouble());
}
float Time::unscaledTime() {
    return static_cast<float>(Clocks().unscaledTime);
}
double Time::realtimeSinceStartupAsDouble() {
    return CurrentWorld::RealSecondsSinceStart();
}
float Time::realtimeSinceStartup() {
    return static_cast<float>(realtimeSinceStartupAsDouble());
}
float Time::fixedDeltaTime() {
    return Clocks().fixedDeltaTime;
}
void Time::SetFixedDeltaTime(float v) {
    // The floor keeps the step above zero; NaN fails the comparison and also becomes 0.0001.
    Clocks().fixedDeltaTime = v > 0.0001f ? v : 0.0001f;
}
float Time::timeScale() {
    return Clocks().timeScale;
}
void Time::SetTimeScale(float v) {
    Clocks().timeScale = v < 0 ? 0 : v;
}
int64_t Time::frameCount() {
    return Clocks().frameCount;
}

}  // namespace engine

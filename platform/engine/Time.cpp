#include "platform/engine/Time.h"

#include "platform/engine/World.h"

namespace engine {

namespace {
TimeState& T() { return World::Get().time(); }
}

float Time::deltaTime() { return T().inFixedStep ? T().fixedDeltaTime : static_cast<float>(T().deltaTime); }
float Time::unscaledDeltaTime() { return static_cast<float>(T().unscaledDeltaTime); }
double Time::timeAsDouble() { return T().inFixedStep ? T().fixedTime : T().time; }
float Time::time() { return static_cast<float>(timeAsDouble()); }
double Time::unscaledTimeAsDouble() { return T().unscaledTime; }
float Time::unscaledTime() { return static_cast<float>(T().unscaledTime); }
double Time::realtimeSinceStartupAsDouble() {
    World& w = World::Get();
    return w.clock().Now() - w.realStart();
}
float Time::realtimeSinceStartup() { return static_cast<float>(realtimeSinceStartupAsDouble()); }
float Time::fixedDeltaTime() { return T().fixedDeltaTime; }
void Time::SetFixedDeltaTime(float v) { T().fixedDeltaTime = v > 0.0001f ? v : 0.0001f; }
float Time::maximumDeltaTime() { return T().maximumDeltaTime; }
float Time::timeScale() { return T().timeScale; }
void Time::SetTimeScale(float v) { T().timeScale = v < 0 ? 0 : v; }
float Time::fixedTime() { return static_cast<float>(T().fixedTime); }
int64_t Time::frameCount() { return T().frameCount; }
bool Time::inFixedTimeStep() { return T().inFixedStep; }

}  // namespace engine

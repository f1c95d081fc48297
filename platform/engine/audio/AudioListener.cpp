/*
 * Keeps the global volume in the installed world's state, so both calls need a world.
 */
#include "platform/engine/audio/AudioListener.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "platform/engine/EngineState.h"
#include "platform/engine/api/CurrentWorld.h"

namespace engine {

namespace {
auto& Listening() {
    return CurrentWorld::State().listener;
}
}  // namespace

float AudioListener::volume() {
    return Listening().volume.load();
}
void AudioListener::SetVolume(float v) {
    // NaN is caught first because clamp would pass it through.
    Listening().volume = std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f);
}

}  // namespace engine

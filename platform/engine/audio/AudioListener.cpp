/*
 * Reads and writes the volume and pause flag held in the current World's state, so these calls
 * need a World.
 */
#include "platform/engine/audio/AudioListener.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "platform/engine/World.h"

namespace engine {

namespace {
auto& Listening() {
    return World::Get().state().listener;
}
}  // namespace

float AudioListener::volume() {
    return Listening().volume.load();
}
void AudioListener::SetVolume(float v) {
    // NaN is tested first because std::clamp would let it through.
    Listening().volume = std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f);
}
bool AudioListener::pause() {
    return Listening().pause.load();
}
void AudioListener::SetPause(bool paused) {
    Listening().pause = paused;
}

}  // namespace engine

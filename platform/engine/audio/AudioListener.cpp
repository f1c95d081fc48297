#include "platform/engine/audio/AudioListener.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "platform/engine/World.h"

namespace engine {

namespace {
auto& L() { return World::Get().state().listener; }
}  // namespace

float AudioListener::volume() {
    return L().volume.load();
}
void AudioListener::SetVolume(float v) {
    L().volume = std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f);
}
bool AudioListener::pause() {
    return L().pause.load();
}
void AudioListener::SetPause(bool paused) {
    L().pause = paused;
}

}  // namespace engine

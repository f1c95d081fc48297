#include "platform/engine/audio/AudioListener.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "platform/engine/ResetRegistry.h"

namespace engine {

namespace {
std::atomic<float> gVolume{1.0f};
std::atomic<bool> gPause{false};
const bool gReset = ResetRegistry::Add([] {
    gVolume = 1.0f;
    gPause = false;
});
}  // namespace

float AudioListener::volume() {
    return gVolume.load();
}
void AudioListener::SetVolume(float v) {
    (void)gReset;
    gVolume = std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f);
}
bool AudioListener::pause() {
    return gPause.load();
}
void AudioListener::SetPause(bool paused) {
    gPause = paused;
}

}  // namespace engine

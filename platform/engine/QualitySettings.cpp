#include "platform/engine/QualitySettings.h"

#include <algorithm>
#include <atomic>

#include "platform/engine/ResetRegistry.h"

namespace engine {

namespace {
// Written on the main loop; the renderer may read from its own thread.
std::atomic<bool> gShadows{true};
std::atomic<float> gResolutionScale{1.0f};
std::atomic<uint64_t> gVersion{0};

const bool kReset = ResetRegistry::Add([] {
    gShadows = true;
    gResolutionScale = 1.0f;
    ++gVersion;
});
}  // namespace

bool QualitySettings::shadows() {
    return gShadows;
}

void QualitySettings::SetShadows(bool on) {
    if (gShadows.exchange(on) != on) ++gVersion;
}

float QualitySettings::resolutionScale() {
    return gResolutionScale;
}

void QualitySettings::SetResolutionScale(float scale) {
    scale = std::clamp(scale, 0.25f, 1.0f);
    if (gResolutionScale.exchange(scale) != scale) ++gVersion;
}

uint64_t QualitySettings::version() {
    return gVersion;
}

}  // namespace engine

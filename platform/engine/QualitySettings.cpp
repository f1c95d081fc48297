#include "platform/engine/QualitySettings.h"

#include <algorithm>
#include <atomic>

#include "platform/engine/World.h"

namespace engine {

namespace {
// Written on the main loop; the renderer may read from its own thread.
auto& Q() { return World::Get().state().quality; }
}  // namespace

bool QualitySettings::shadows() {
    return Q().shadows;
}

void QualitySettings::SetShadows(bool on) {
    if (Q().shadows.exchange(on) != on) ++Q().version;
}

float QualitySettings::resolutionScale() {
    return Q().resolutionScale;
}

void QualitySettings::SetResolutionScale(float scale) {
    scale = std::clamp(scale, 0.25f, 1.0f);
    if (Q().resolutionScale.exchange(scale) != scale) ++Q().version;
}

uint64_t QualitySettings::version() {
    return Q().version;
}

}  // namespace engine

#include "platform/primary_ads/ScreenMetrics.h"

#include <mutex>
#include <optional>

#include "platform/engine/ResetRegistry.h"

namespace primary_ads {

namespace {
std::mutex gMutex;
std::optional<ScreenMetrics> gOverride;
const bool gReset = engine::ResetRegistry::Add([] { ClearScreenOverride(); });

// The engine's screen. Until the engine reports one: the headless screen (1920 x 1080 at 160 dpi).
ScreenMetrics EngineScreen() {
    return ScreenMetrics{};
}
}  // namespace

ScreenMetrics CurrentScreen() {
    {
        std::lock_guard lock(gMutex);
        if (gOverride) return *gOverride;
    }
    return EngineScreen();
}

void SetScreenOverride(const ScreenMetrics& metrics) {
    std::lock_guard lock(gMutex);
    gOverride = metrics;
}

void ClearScreenOverride() {
    std::lock_guard lock(gMutex);
    gOverride.reset();
}

}  // namespace primary_ads

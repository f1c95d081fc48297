/*
 * Answers with a stored override of the screen size when one is set, else with the engine's live
 * values; a mutex guards the override.
 */
#include "platform/primary_ads/ScreenMetrics.h"

#include <mutex>
#include <optional>

#include "platform/engine/ResetRegistry.h"
#include "platform/engine/ui/Screen.h"

namespace primary_ads {

namespace {
std::mutex gMutex;
std::optional<ScreenMetrics> gOverride;
const bool gReset = engine::ResetRegistry::Add([] { ClearScreenOverride(); });

ScreenMetrics EngineScreen() {
    return ScreenMetrics{engine::Screen::width(), engine::Screen::height(), engine::Screen::dpi()};
}
}  // namespace

ScreenMetrics CurrentScreen() {
    {
        std::lock_guard lock(gMutex);
        if (gOverride) return *gOverride;
    }
    // The lock is released by now, so the engine is not called while gMutex is held.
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

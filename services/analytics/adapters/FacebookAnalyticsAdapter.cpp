/*
 * Passes events to the social-network SDK through one gate, MayLog, which each SendEvent asks
 * first. The gate reads two static flags, so a single initLogs call opens it for every instance of
 * the adapter.
 */
#include "services/analytics/adapters/FacebookAnalyticsAdapter.h"

#include "platform/engine/Log.h"
#include "platform/engine/ResetRegistry.h"
#include "platform/social_analytics.h"

namespace Tarnwick::Analytics::Adapter {

namespace {

// Puts both flags back to their starting values, after which initLogs has to run again before
// events pass.
const bool kResetRegistered = engine::ResetRegistry::Add([] {
    FacebookAnalyticsAdapter::AnalyticsEnabled = true;
    FacebookAnalyticsAdapter::inited = false;
});

// False when the event must not go on (switched off silently, or not initialised: a warning).
bool MayLog() {
    // Tested before inited, so a switched-off adapter gives no warning even if it was never
    // initialised.
    if (!FacebookAnalyticsAdapter::AnalyticsEnabled) return false;
    if (!FacebookAnalyticsAdapter::inited) {
        engine::Log::Warning(FacebookAnalyticsAdapter::kNotInitialized);
        return false;
    }
    return true;
}

}  // namespace

void FacebookAnalyticsAdapter::initLogs() {
    social_analytics::FB::Init();
    inited = true;
}

void FacebookAnalyticsAdapter::SendEvent(const std::string& eventName, const std::string& valueName,
                                         const std::string& value) {
    if (!MayLog()) return;
    // The value name travels as data, not as a key: ("level", "stage", "3") is logged as level
    // with param1 = stage and param2 = 3.
    social_analytics::FB::LogAppEvent(eventName, std::nullopt, {{"param1", valueName}, {"param2", value}});
}

void FacebookAnalyticsAdapter::SendEvent(const std::string& eventName, const std::string& valueName,
                                         int32_t) {
    if (!MayLog()) return;
    social_analytics::FB::LogAppEvent(eventName, std::nullopt, {{"param1", valueName}});
}

void FacebookAnalyticsAdapter::SendEvent(const std::string& eventName) {
    if (!MayLog()) return;
    social_analytics::FB::LogAppEvent(eventName, std::nullopt, {});
}

}  // namespace Tarnwick::Analytics::Adapter

/*
 * Checks and counts analytics events and writes them to the log. Init raises a flag in the current
 * world's state, LogAppEvent turns events away until it is up, and accepted events raise the
 * counter that loggedEventCount reads.
 */
#include "platform/social_analytics.h"

#include <sstream>
#include <utility>

#include "platform/engine/InstallSystem.h"
#include "platform/engine/Log.h"
#include "platform/engine/System.h"
#include "platform/engine/api/CurrentWorld.h"

namespace social_analytics {

namespace {
// The SDK's state for the current run; it is called on the main loop only.
struct SocialAnalyticsState : engine::System {
    bool initialized = false;
    int64_t logged = 0;
};
SocialAnalyticsState& State() {
    return engine::CurrentWorld::System<SocialAnalyticsState>();
}

// Gives text such as {level: 3, won: 1}: the map keeps keys sorted, a bool prints as 1 or 0, and
// no parameters give {}.
std::string Describe(const Parameters& parameters) {
    std::ostringstream out;
    out << "{";
    bool first = true;
    for (auto& [key, value] : parameters) {
        out << (first ? "" : ", ") << key << ": ";
        first = false;
        std::visit([&](const auto& v) { out << v; }, value);
    }
    out << "}";
    return out.str();
}
}  // namespace

void InstallSystems(engine::World& world) {
    engine::InstallSystem<SocialAnalyticsState>(world);
}

void FB::Init(std::function<void()> onInitComplete) {
    // The flag is set before the callback runs, so the callback can already log events. A repeated
    // Init skips the message but still runs its callback.
    if (!std::exchange(State().initialized, true))
        engine::Log::Info("Social analytics initialised (events are not sent)");
    if (onInitComplete) onInitComplete();
}

bool FB::IsInitialized() {
    return State().initialized;
}

void FB::LogAppEvent(const std::string& logEvent, std::optional<float> valueToSum,
                     const Parameters& parameters) {
    if (!State().initialized) {
        engine::Log::Info("Social analytics: event '" + logEvent + "' before Init dropped");
        return;
    }
    if (logEvent.empty()) {
        engine::Log::Info("Social analytics: event without a name dropped");
        return;
    }
    // Both checks above return first, so dropped events do not count.
    ++State().logged;
    // A sum of 2.5 reads " value 2.500000"; without one nothing is added.
    std::string value = valueToSum ? " value " + std::to_string(*valueToSum) : "";
    engine::Log::Info("Social analytics event '" + logEvent + "'" + value + " " + Describe(parameters));
}

int64_t FB::loggedEventCount() {
    return State().logged;
}

}  // namespace social_analytics

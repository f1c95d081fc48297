#include "platform/social_analytics.h"

#include <atomic>
#include <sstream>

#include "platform/engine/Log.h"
#include "platform/engine/ResetRegistry.h"

namespace social_analytics {

namespace {
std::atomic<bool> gInitialized{false};
std::atomic<int64_t> gLogged{0};

const bool kRegistered = engine::ResetRegistry::Add([] {
    gInitialized = false;
    gLogged = 0;
});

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

void FB::Init(std::function<void()> onInitComplete) {
    if (!gInitialized.exchange(true)) engine::Log::Info("Social analytics initialised (events are not sent)");
    if (onInitComplete) onInitComplete();
}

bool FB::IsInitialized() {
    return gInitialized;
}

void FB::ActivateApp() {
    if (!gInitialized) {
        engine::Log::Info("Social analytics: ActivateApp before Init ignored");
        return;
    }
    engine::Log::Info("Social analytics: app activated");
}

void FB::LogAppEvent(const std::string& logEvent, std::optional<float> valueToSum,
                     const Parameters& parameters) {
    if (!gInitialized) {
        engine::Log::Info("Social analytics: event '" + logEvent + "' before Init dropped");
        return;
    }
    if (logEvent.empty()) {
        engine::Log::Info("Social analytics: event without a name dropped");
        return;
    }
    ++gLogged;
    std::string value = valueToSum ? " value " + std::to_string(*valueToSum) : "";
    engine::Log::Info("Social analytics event '" + logEvent + "'" + value + " " + Describe(parameters));
}

int64_t FB::loggedEventCount() {
    return gLogged;
}

}  // namespace social_analytics

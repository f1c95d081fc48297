#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/app_services/Parameter.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "services/analytics/BaseAnalyticsAdapter.h"

namespace Tarnwick::Analytics {

// The single entry point for analytics events: forwards every event to each analytics adapter on
// its own object, in attachment order. Lives with its scene; a dispatcher started later replaces
// an earlier one (whose object is destroyed). Main loop only.
class AnalyticsManager : public engine::Behaviour {
public:
    static constexpr const char* kObjectName = "AnalyticsManager";

    // The current dispatcher: else one found in the loaded scenes, else a new object named
    // "AnalyticsManager" with one (and no adapters); the start-up step runs before it returns.
    static AnalyticsManager* Instance();

    void SendEvent(const std::string& eventName, const std::string& valueName, const std::string& value);
    void SendEvent(const std::string& eventName, const std::string& valueName, int32_t value);
    void SendEvent(const std::string& eventName);
    void SendEvent(const std::string& eventName, const std::vector<app_services::Parameter>& parameters);

    void Awake() override { StartUp(); }
    // The start-up step: collects the adapters again each time it runs.
    void StartUp();

    std::vector<engine::Ref<BaseAnalyticsAdapter>> adapters;
    bool isAwakeDone = false;
    static inline engine::Ref<AnalyticsManager> sInstance;

private:
    // Calls `action` on every adapter from the first on. An adapter that throws ends the event:
    // later adapters do not get it, and the failure is logged here rather than passed to the
    // caller.
    void AdaptersBypass(const std::function<void(BaseAnalyticsAdapter&)>& action);
};

}  // namespace Tarnwick::Analytics

#pragma once
#include "services/analytics/BaseAnalyticsAdapter.h"

namespace Tarnwick::Analytics::Adapter {

// Hands events with a name, a text or an integer value, or nothing, to the social-network SDK
// (which sends nothing in this build) once `initLogs` has run; before that each event is
// dropped with a warning. Events with a parameter list are not taken.
class FacebookAnalyticsAdapter : public BaseAnalyticsAdapter {
public:
    static constexpr const char* kNotInitialized =
        "Tried to send event to FacebookAnalytics, but did not initialized";

    static inline bool AnalyticsEnabled = true;
    static inline bool inited = false;

    // Initialises the SDK and lets events through from now on.
    static void initLogs();

    using BaseAnalyticsAdapter::SendEvent;
    void SendEvent(const std::string& eventName, const std::string& valueName,
                   const std::string& value) override;
    void SendEvent(const std::string& eventName, const std::string& valueName, int32_t value) override;
    void SendEvent(const std::string& eventName) override;
};

}  // namespace Tarnwick::Analytics::Adapter

#pragma once
#include "platform/engine/Event.h"
#include "services/analytics/BaseAnalyticsAdapter.h"

namespace Tarnwick::Analytics::Adapter {

// Forwards events to the hosted analytics once the services start-up check has ended; before
// that an event is logged as an error and dropped (not queued).
class FirebaseAnalyticsAdapter : public BaseAnalyticsAdapter {
public:
    static constexpr bool AnalyticsEnabled = true;
    static constexpr const char* kNotInitialized =
        "aaa Tried to send event to FirebaseAnalytics, but firebase did not initialized";

    bool inited = false;

    void Start() override;
    void OnDestroy() override;
    // Switches collection on and sets the user id to the device's identifier; once.
    void InitializeFirebase();

    void SendEvent(const std::string& eventName, const std::string& valueName,
                   const std::string& value) override;
    void SendEvent(const std::string& eventName, const std::string& valueName, int32_t value) override;
    void SendEvent(const std::string& eventName) override;
    void SendEvent(const std::string& eventName,
                   const std::vector<app_services::Parameter>& parameters) override;

private:
    bool Ready() const;
};

}  // namespace Tarnwick::Analytics::Adapter

#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/app_services/Parameter.h"

namespace app_services {

// The hosted analytics. Logged events are appended, one JSON object per line
// ({"name", "parameters", "time", "userId"}), to analytics.jsonl in the persistent data
// folder. Safe to call from any thread.
//
// Event names follow the service's rule (1 to 40 letters, digits or underscores, starting
// with a letter); other names are dropped with a warning. While collection is switched off,
// events are dropped silently.
class Analytics {
public:
    static void SetAnalyticsCollectionEnabled(bool enabled);  // on by default
    static bool analyticsCollectionEnabled();
    static void SetUserId(std::string userId);  // "" clears it
    static std::string userId();

    static void LogEvent(const std::string& name);
    static void LogEvent(const std::string& name, const std::string& parameterName, const std::string& value);
    static void LogEvent(const std::string& name, const std::string& parameterName, const char* value);
    static void LogEvent(const std::string& name, const std::string& parameterName, int32_t value);
    static void LogEvent(const std::string& name, const std::string& parameterName, int64_t value);
    static void LogEvent(const std::string& name, const std::string& parameterName, double value);
    static void LogEvent(const std::string& name, const std::vector<Parameter>& parameters);

    static bool IsValidEventName(const std::string& name);
    static constexpr const char* kFileName = "analytics.jsonl";
};

}  // namespace app_services

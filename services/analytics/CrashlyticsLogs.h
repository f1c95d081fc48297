#pragma once
#include <exception>
#include <string>

namespace Tarnwick::Firebase {

// The call points for crash-report logging. Nothing reaches a crash-report service from here.
class CrashlyticsLogs {
public:
    CrashlyticsLogs() = default;
    static void Log(const std::string& log) {}
    static void Log(const std::exception& ex) {}
};

}  // namespace Tarnwick::Firebase

#pragma once
#include <chrono>
#include <string>

namespace app_services {

// A wall-clock instant as the hosted SDK reports it (fetch time, throttle end), in UTC.
class DateTime {
public:
    DateTime() = default;
    explicit DateTime(std::chrono::system_clock::time_point t) : time_(t) {}
    static DateTime Now() { return DateTime(std::chrono::system_clock::now()); }

    std::chrono::system_clock::time_point time() const { return time_; }
    bool IsUnset() const { return time_ == std::chrono::system_clock::time_point{}; }
    // The default text form of a date-time in the invariant culture: "MM/dd/yyyy HH:mm:ss".
    std::string ToString() const;
    // "yyyy-MM-ddTHH:mm:ss.fffZ"
    std::string ToIso8601() const;

    friend bool operator==(const DateTime&, const DateTime&) = default;
    friend auto operator<=>(const DateTime&, const DateTime&) = default;

private:
    std::chrono::system_clock::time_point time_{};
};

}  // namespace app_services

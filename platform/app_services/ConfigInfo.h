#pragma once
#include "platform/app_services/DateTime.h"

namespace app_services {

enum class LastFetchStatus { Success = 0, Failure = 1, Pending = 2 };
// Invalid: the fetch has not failed (the reason of a fetch that did not fail).
enum class FetchFailureReason { Invalid = 0, Throttled = 1, Error = 2 };

// What the remote-config service knows about its last fetch. Before the first fetch the
// status is Failure with reason Invalid (nothing fetched, nothing failed).
class ConfigInfo {
public:
    ::app_services::LastFetchStatus LastFetchStatus() const { return status_; }
    FetchFailureReason LastFetchFailureReason() const { return reason_; }
    // Until when fetching is refused; unset when it never was.
    DateTime ThrottledEndTime() const { return throttledEnd_; }
    // The same moment on the service's real-time clock (seconds); 0 when never throttled.
    double ThrottledEndRealtime() const { return throttledEndRealtime_; }
    // When the last successful fetch completed; unset before one.
    DateTime FetchTime() const { return fetchTime_; }

private:
    friend class RemoteConfig;
    ::app_services::LastFetchStatus status_ = ::app_services::LastFetchStatus::Failure;
    FetchFailureReason reason_ = FetchFailureReason::Invalid;
    DateTime throttledEnd_;
    double throttledEndRealtime_ = 0;
    DateTime fetchTime_;
};

}  // namespace app_services

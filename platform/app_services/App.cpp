#include "platform/app_services/App.h"

#include <atomic>

#include "platform/engine/ResetRegistry.h"

namespace app_services {

namespace {
constexpr double kDefaultDelaySeconds = 0.05;
std::atomic<double> gDelaySeconds{kDefaultDelaySeconds};
std::atomic<DependencyStatus> gStatus{DependencyStatus::Available};

const bool kRegistered = engine::ResetRegistry::Add([] {
    gDelaySeconds = kDefaultDelaySeconds;
    gStatus = DependencyStatus::Available;
});
}  // namespace

Task<DependencyStatus> App::CheckAndFixDependenciesAsync() {
    TaskCompletionSource<DependencyStatus> check;
    DependencyStatus status = gStatus.load();
    TaskScheduler::RunAfter(std::chrono::duration<double>(gDelaySeconds.load()),
                            [check, status]() mutable { check.SetResult(status); });
    return check.task();
}

void App::SetDependencyCheckDelay(std::chrono::duration<double> delay) {
    gDelaySeconds = delay.count() > 0 ? delay.count() : 0.0;
}

void App::SetDependencyCheckResult(DependencyStatus status) {
    gStatus = status;
}

}  // namespace app_services

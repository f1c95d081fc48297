/*
 * Answers the dependency check from settings kept in the current world, so each world has its own
 * delay and status. The setters change them, and a check schedules its answer on TaskScheduler.
 */
#include "platform/app_services/App.h"

#include "platform/engine/InstallSystem.h"
#include "platform/engine/System.h"
#include "platform/engine/api/CurrentWorld.h"

namespace app_services {

namespace {
// How the dependency check of the current run answers (set on the main loop).
struct DependencyCheck : engine::System {
    double delaySeconds = 0.05;
    DependencyStatus status = DependencyStatus::Available;
};
DependencyCheck& Check() {
    return engine::CurrentWorld::System<DependencyCheck>();
}
}  // namespace

void InstallSystems(engine::World& world) {
    engine::InstallSystem<DependencyCheck>(world);
}

Task<DependencyStatus> App::CheckAndFixDependenciesAsync() {
    TaskCompletionSource<DependencyStatus> check;
    const DependencyCheck& c = Check();
    // Copied now, so the delayed callback never touches the world and a later
    // SetDependencyCheckResult affects only later checks.
    DependencyStatus status = c.status;
    TaskScheduler::RunAfter(std::chrono::duration<double>(c.delaySeconds),
                            [check, status]() mutable { check.SetResult(status); });
    return check.task();
}

void App::SetDependencyCheckDelay(std::chrono::duration<double> delay) {
    // Negative delays, and NaN, which fails the comparison, become 0.
    Check().delaySeconds = delay.count() > 0 ? delay.count() : 0.0;
}

void App::SetDependencyCheckResult(DependencyStatus status) {
    Check().status = status;
}

}  // namespace app_services

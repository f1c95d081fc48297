#pragma once
#include <chrono>

#include "platform/app_services/Task.h"

namespace engine {
class World;
}  // namespace engine

namespace app_services {

// Outcome of the services' dependency check; 0 means the services can be used.
enum class DependencyStatus {
    Available = 0,
    UnavailableDisabled = 1,
    UnavailableInvalid = 2,
    UnavilableMissing = 3,
    UnavailablePermission = 4,
    UnavailableUpdaterequired = 5,
    UnavailableUpdating = 6,
    UnavailableOther = 7,
};

// The hosted app-services application object.
class App {
public:
    // Checks (and would fix) what the services need on the device; the task completes on a
    // worker thread after the configured delay with the configured status.
    static Task<DependencyStatus> CheckAndFixDependenciesAsync();

    static void SetDependencyCheckDelay(std::chrono::duration<double> delay);  // default 50 ms
    static void SetDependencyCheckResult(DependencyStatus status);             // default Available
};

// Installs the hosted services' per-run state into a new world.
void InstallSystems(engine::World& world);

}  // namespace app_services

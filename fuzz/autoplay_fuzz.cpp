// libFuzzer target: the --autoplay request (app::Autopilot::Plan). Any text gives a plan or an
// error naming the request; a plan's time limit is a finite number of seconds.
// Build and run with fuzz/fuzz.sh (fuzz/README.md).
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/autopilot/Autopilot.h"
#include "app/autopilot/SessionPlan.h"
#include "platform/engine/Clock.h"
#include "platform/engine/World.h"
#include "platform/engine/WorldScope.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Plans draw their pace from the world's random state.
    // The fuzzing process's one world; it is never torn down.
    static auto* scope = new engine::WorldScope(std::make_unique<engine::VirtualClock>());
    (void)scope;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string request(reinterpret_cast<const char*>(data), size);
    std::string error;
    std::shared_ptr<app::SessionPlan> plan = app::Autopilot::Plan(request, error);
    if (!plan) {
        if (error.empty()) std::abort();
        return 0;
    }
    const float limit = plan->TimeLimit();
    if (!std::isfinite(limit) || limit <= 0) std::abort();
    (void)plan->Describe();
    return 0;
}

#pragma once
#include <string>

#include "platform/engine/Ref.h"

namespace app {

class Autopilot;

// How a run ends once its world is up, whatever stopped it (the autopilot, a frame or time
// limit, a closed window, a signal): an autopilot still playing writes its end line with
// `reason`, the settings are saved. Returns the exit code: the autopilot's (0 goal reached, 1
// not), else `fallback`.
int EndRun(const engine::Ref<Autopilot>& pilot, const std::string& reason, int fallback);

}  // namespace app

/*
 * Finishes a pilot still playing as failed before reading its exit code, since Finish() settles
 * that code.
 */
#include "app/RunEnd.h"

#include "app/autopilot/Autopilot.h"
#include "platform/engine/Settings.h"

namespace app {

int EndRun(const engine::Ref<Autopilot>& pilot, const std::string& reason, int fallback) {
    if (pilot && !pilot->finished()) pilot->Finish(false, reason);
    engine::Settings::Save();
    return pilot ? pilot->exitCode() : fallback;
}

}  // namespace app

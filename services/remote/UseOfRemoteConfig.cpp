/*
 * Keeps a count of starts in the engine settings and carries on with a logged error when the flush
 * fails.
 */
#include "services/remote/UseOfRemoteConfig.h"

#include "platform/engine/Log.h"
#include "platform/engine/Settings.h"

void UseOfRemoteConfig::Start() {
    // Without a stored count the fallback 0 makes the first result 1.
    appLaunchCount = engine::Settings::GetInt(kLaunchCountKey, 0) + 1;
    engine::Settings::SetInt(kLaunchCountKey, appLaunchCount);
    // On the disk before the start goes on.
    if (!engine::Settings::Flush(2.0))
        engine::Log::Error("UseOfRemoteConfig: the launch count did not reach the disk in time");
}

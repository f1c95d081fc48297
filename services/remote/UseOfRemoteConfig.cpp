/*
 * Raises the stored launch count on start; a missing count reads as 0, so the first start stores
 * 1.
 */
#include "services/remote/UseOfRemoteConfig.h"

#include "platform/engine/Settings.h"

void UseOfRemoteConfig::Start() {
    appLaunchCount = engine::Settings::GetInt(kLaunchCountKey, 0) + 1;
    engine::Settings::SetInt(kLaunchCountKey, appLaunchCount);
    engine::Settings::Save();
}

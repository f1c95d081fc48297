/*
 * Ads count as enabled unless the stored flag is exactly 1, so an unset key, read as 0, leaves
 * them on.
 */
#include "services/core/AdsProfiler.h"

#include "platform/engine/Settings.h"
#include "services/core/ServiceKeys.h"

namespace {
const char* const kRemoveAdsKey = Tarnwick::ServiceKeys::kRemoveAds;
}

bool AdsProfiler::AdsEnabled() {
    return engine::Settings::GetInt(kRemoveAdsKey, 0) != 1;
}
void AdsProfiler::SetAdsEnabled(bool value) {
    engine::Settings::SetInt(kRemoveAdsKey, value ? 0 : 1);
}

/*
 * Keeps the switch inverted in the settings store: only 1 turns ads off, so a missing key means
 * enabled.
 */
#include "services/runtime/AdsProfiler.h"

#include "platform/engine/Settings.h"

namespace {
const char* const kRemoveAdsKey = "RemoveAds";
}

bool AdsProfiler::AdsEnabled() {
    return engine::Settings::GetInt(kRemoveAdsKey, 0) != 1;
}
void AdsProfiler::SetAdsEnabled(bool value) {
    engine::Settings::SetInt(kRemoveAdsKey, value ? 0 : 1);
}

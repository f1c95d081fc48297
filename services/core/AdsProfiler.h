#pragma once

// The persisted ads-enabled switch ("RemoveAds": 1 means ads are off). Writing does not save the
// store; the callers that change it save.
class AdsProfiler {
public:
    AdsProfiler() = default;
    static bool AdsEnabled();
    static void SetAdsEnabled(bool value);
};

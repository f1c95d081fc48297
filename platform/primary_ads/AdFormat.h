#pragma once

namespace primary_ads {

// The ad formats the sandbox serves; keys of the per-format settings (paid values).
enum class AdFormat { Banner = 0, Interstitial = 1, Rewarded = 2, AppOpen = 3 };

const char* ToString(AdFormat format);

}  // namespace primary_ads

/*
 * Hides the shared rectangle on enable and, if showReactOnClose is set, requests it again on
 * disable.
 */
#include "services/ads/ReactBannerHide.h"

#include "services/ads/ReactBanner.h"

namespace Tarnwick::Ads {

void ReactBannerHide::OnEnable() {
    ReactBanner::hideAd();
}

void ReactBannerHide::OnDisable() {
    // With false as the second argument, the position passed is ignored and the banner stays where
    // it was.
    if (showReactOnClose) ReactBanner::showAd(primary_ads::AdPosition::Center, false);
}

}  // namespace Tarnwick::Ads

/*
 * Sends a hide request on enable, and a show request on disable only if showBannerOnPanelClose is
 * set.
 */
#include "services/ads/HideBanner.h"

#include "services/ads/AdsController.h"

void HideBanner::OnEnable() {
    Tarnwick::Ads::AdsController::Instance()->ShowBanner(false);
}
void HideBanner::OnDisable() {
    if (showBannerOnPanelClose) Tarnwick::Ads::AdsController::Instance()->ShowBanner(true);
}

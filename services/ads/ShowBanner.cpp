/*
 * Sends a show request on enable, and a hide request on disable only if hideBannerOnPanelClose is
 * set.
 */
#include "services/ads/ShowBanner.h"

#include "services/ads/AdsController.h"

void ShowBanner::OnEnable() {
    Tarnwick::Ads::AdsController::Instance()->ShowBanner(true);
}
void ShowBanner::OnDisable() {
    if (hideBannerOnPanelClose) Tarnwick::Ads::AdsController::Instance()->ShowBanner(false);
}

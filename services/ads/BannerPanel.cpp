/*
 * Registers its strip with the ads controller on enable and removes the same rectTransform on
 * disable.
 */
#include "services/ads/BannerPanel.h"

#include "platform/engine/ui/RectTransform.h"
#include "services/ads/AdsController.h"

void BannerPanel::OnEnable() {
    Tarnwick::Ads::AdsController::Instance()->AddBannerPanel(rectTransform.get());
}
void BannerPanel::OnDisable() {
    Tarnwick::Ads::AdsController::Instance()->RemoveBannerPanel(rectTransform.get());
}

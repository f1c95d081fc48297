/*
 * Registers its panel with the ads controller on enable, along with its spacing and anchor mode,
 * and removes it by rectTransform on disable.
 */
#include "services/ads/BannerSpaceObject.h"

#include "platform/engine/ui/RectTransform.h"
#include "services/ads/AdsController.h"

void BannerSpaceObject::OnEnable() {
    Tarnwick::Ads::AdsController::Instance()->AddMainPanel(rectTransform.get(), extraSpace,
                                                           isStretchedAnchor);
}
void BannerSpaceObject::OnDisable() {
    Tarnwick::Ads::AdsController::Instance()->RemoveMainPanel(rectTransform.get());
}

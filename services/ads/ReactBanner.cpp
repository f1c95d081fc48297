/*
 * Shows one shared medium-rectangle banner while a screen is open and gives the top banner its
 * place back on closing. The first screen to open waits for remote values, builds the banner from
 * them and shows it through a short delay; later screens find it built and go straight to the
 * delay. The banner and its visibility flag are static, so they outlive a single screen, while the
 * listeners belong to one opening and are removed in onClose.
 */
#include "services/ads/ReactBanner.h"

#include "services/ads/AdsController.h"
#include "services/ads/networks/AdmobBannerAd.h"
#include "services/core/IdsAndConstants.h"
#include "services/remote/RemoteConfigManager.h"
#include "services/runtime/On0TimeScaleHandler.h"

namespace Tarnwick::Ads {

using engine::Log;
using RemoteData::RemoteConfigManager;
using RemoteData::RemoteConfigParameterName;

namespace {
bool isReactBannerVisible = false;
std::unique_ptr<AdNetworks::AdmobBannerAd> sBanner;
const bool kReset = engine::ResetRegistry::Add([] {
    isReactBannerVisible = false;
    sBanner.reset();
});
}  // namespace

bool ReactBanner::IsReactBannerVisible() {
    return isReactBannerVisible;
}
AdNetworks::AdmobBannerAd* ReactBanner::banner() {
    return sBanner.get();
}

void ReactBanner::ShowSoon() {
    engine::Ref<ReactBanner> self(this);
    // The screen can close within the 0.1 seconds, and showAd is static and knows no screen, so
    // the check is made here when the delay ends.
    Quality::On0TimeScaleHandler::Run(0.1f, [self] {
        if (self && self->gameObject()->activeInHierarchy()) showAd(self->bannerPosition, true);
    });
}

void ReactBanner::OnEnable() {
    showAds = IdsAndConstants::AdsEnabled();
    doesNotOtherAd = true;
    isClosed = false;
    if (!sBanner)
        RemoteConfigManager::Instance()->AddListener({this, &ReactBanner::OnRemoteConfigLoaded});
    else if (showAds && IdsAndConstants::IsPrivacyAccepted())
        ShowSoon();
    AdsController::AddTempAdListener({this, &ReactBanner::tempShowHideAd});
}

void ReactBanner::OnRemoteConfigLoaded(bool isUpdatedValues, int) {
    // A call without updated values leaves the listener in place, so a later call can still build
    // the banner.
    if (!isUpdatedValues) return;
    RemoteConfigManager::Instance()->RemoveListener({this, &ReactBanner::OnRemoteConfigLoaded});
    if (!showAds) {
        gameObject()->SetActive(false);
        return;
    }
    if (!sBanner) {
        sBanner = std::make_unique<AdNetworks::AdmobBannerAd>(
            primary_ads::AdSize::MediumRectangle,
            RemoteConfigManager::Instance()->GetStringValue(RemoteConfigParameterName::adMobRectBannerId), "",
            "", false, false, true, 0, bannerPosition, true, [](primary_ads::AdValue) {});
        sBanner->Initialize();
        sBanner->InitializeBanner();
    }
    ShowSoon();
}

void ReactBanner::showAd(primary_ads::AdPosition adPosition, bool updatePosition) {
    Log::Error("aaa bef react show1");
    if (!IdsAndConstants::IsPrivacyAccepted() || !IdsAndConstants::AdsEnabled() || !sBanner ||
        !sBanner->IsBannerLoaded())
        return;
    isReactBannerVisible = true;
    AdsController::Instance()->ForcefullyHideBanner();
    Log::Error("aaa bef react show2");
    sBanner->ShowBanner(nullptr);
    if (updatePosition) sBanner->SetPosition(adPosition);
}

void ReactBanner::hideAd() {
    if (!sBanner) return;
    sBanner->HideBanner();
    isReactBannerVisible = false;
}

// False hides the rectangle at once; true only records the state and does not show it again.
void ReactBanner::tempShowHideAd(bool show) {
    doesNotOtherAd = show;
    if (!show) hideAd();
}

void ReactBanner::OnDisable() {
    onClose();
}

void ReactBanner::onClose() {
    // Runs once per opening: OnEnable sets isClosed back to false.
    if (isClosed) return;
    isClosed = true;
    AdsController::Instance()->ShowBanner(showBannerOnClose);
    RemoteConfigManager::Instance()->RemoveListener({this, &ReactBanner::OnRemoteConfigLoaded});
    AdsController::RemoveTempAdListener({this, &ReactBanner::tempShowHideAd});
    hideAd();
}

}  // namespace Tarnwick::Ads

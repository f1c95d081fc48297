#pragma once
#include <memory>

#include "platform/engine.h"
#include "platform/primary_ads.h"

namespace Tarnwick::Ads {

namespace AdNetworks {
class AdmobBannerAd;
}

// The rectangle banner of a screen: one medium-rectangle banner shared by every screen that
// carries this component, shown while the screen is open and the ads layer allows it.
class ReactBanner : public engine::Behaviour {
public:
    primary_ads::AdPosition bannerPosition = primary_ads::AdPosition::Center;
    bool showBannerOnClose = true;
    bool showAds = false;
    bool doesNotOtherAd = true;
    bool isClosed = false;

    static void showAd(primary_ads::AdPosition adPosition, bool updatePosition);
    static void hideAd();
    static bool IsReactBannerVisible();
    static AdNetworks::AdmobBannerAd* banner();

    void OnEnable() override;
    void OnDisable() override;

private:
    void OnRemoteConfigLoaded(bool isUpdatedValues, int tryCount);
    void tempShowHideAd(bool showAd);
    void onClose();
    void ShowSoon();
};

}  // namespace Tarnwick::Ads

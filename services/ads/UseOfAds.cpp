/*
 * Draws on-screen buttons that drive the ads controller by hand, and requests the banner at start.
 */
#include "services/ads/UseOfAds.h"

#include "platform/engine/ui/GUI.h"
#include "services/ads/AdsController.h"

using Tarnwick::Ads::AdsController;

void UseOfAds::Start() {
    // Hide comes first so that the show request is the last one standing.
    AdsController::Instance()->ShowBanner(false);
    AdsController::Instance()->ShowBanner(true);
}

void UseOfAds::OnGUI() {
    AdsController* ads = AdsController::Instance();
    constexpr auto all = AdsController::AdNetworkType::ShowAllAvailableNetworks;
    auto yesNo = [](bool v) { return v ? std::string("True") : std::string("False"); };
    // The label is rebuilt on each OnGUI call, so readiness is polled continually, with the same
    // delay check the button's request uses.
    if (engine::GUI::Button({10, 140, 130, 50},
                            "ShowInterstitial" + yesNo(ads->IsInterstitialReady(true, all))))
        ads->ShowInterstitial(nullptr, true, all, all);
    if (engine::GUI::Button({140, 140, 130, 50}, "ShowReward, " + yesNo(ads->IsRewardReady(true))))
        ads->ShowRewardAd([](AdsResult) {}, true);
    if (engine::GUI::Button({10, 200, 130, 50}, "Hide Banners")) ads->ShowBanner(false);
    if (engine::GUI::Button({140, 200, 130, 50}, "Show Banner")) ads->ShowBanner(true);
}

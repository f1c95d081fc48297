/*
 * Forwards to the ads controller with an empty callback, so the caller never learns the outcome.
 * ShowInt, used on enable and callable directly, keeps the delay check on and accepts all
 * networks.
 */
#include "services/ads/ShowInterstitial.h"

#include "services/ads/AdsController.h"

using Tarnwick::Ads::AdsController;

void ShowInterstitial::OnEnable() {
    if (useAtEnable) ShowInt();
}

void ShowInterstitial::ShowInt() {
    AdsController::Instance()->ShowInterstitial(nullptr, true,
                                                AdsController::AdNetworkType::ShowAllAvailableNetworks,
                                                AdsController::AdNetworkType::ShowAllAvailableNetworks);
}

void ShowInterstitial::ShowExtraInt() {
    AdsController::Instance()->ShowExtraInterstitial(nullptr);
}

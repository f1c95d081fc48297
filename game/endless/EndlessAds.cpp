/*
 * Forwards the request to the ads controller when an instance exists; without one the call does
 * nothing.
 */
#include "game/endless/EndlessAds.h"

#include "services/ads/AdsController.h"

void EndlessAds::ShowInterstitial() {
    using Tarnwick::Ads::AdsController;
    if (AdsController* ads = AdsController::Instance())
        ads->ShowInterstitial(nullptr, true, AdsController::AdNetworkType::ShowAllAvailableNetworks,
                              AdsController::AdNetworkType::ShowAllAvailableNetworks);
}

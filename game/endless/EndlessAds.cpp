#include "game/endless/EndlessAds.h"

#include "platform/engine/Log.h"

void EndlessAds::ShowInterstitial() {
    // Until the ads controller is linked in, the request is only recorded.
    engine::Log::Info("EndlessAds: interstitial requested (checkDelay, ShowAllAvailableNetworks)");
}

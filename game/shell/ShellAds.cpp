#include "game/shell/ShellAds.h"

#include "platform/engine/Log.h"

// The ads controller is not linked in yet: each request is recorded so that the flow and its
// tests can see it was made. A rewarded request therefore never answers its callback.
void ShellAds::LoadRewarded() {
    engine::Log::Info("ShellAds: LoadRewarded(ShowAllAvailableNetworks)");
}

void ShellAds::ShowRewardAd(AdsResultCallback callback) {
    engine::Log::Info("ShellAds: ShowRewardAd(checkDelay)");
}

void ShellAds::ShowInterstitial() {
    engine::Log::Info(
        "ShellAds: ShowInterstitial(checkDelay, ShowAllAvailableNetworks, ShowAllAvailableNetworks)");
}

void ShellAds::ShowExtraInterstitial() {
    engine::Log::Info("ShellAds: ShowExtraInterstitial");
}

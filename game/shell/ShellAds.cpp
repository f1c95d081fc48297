/*
 * Forwards the shell's ad and consent requests to the ads controller, which is looked up anew on
 * each call, so no pointer to it is kept. The requests log before the lookup, so their trace line
 * is written even when there is no controller to act on them. PrivacyOptionsRequired is a plain
 * query and logs nothing.
 */
#include "game/shell/ShellAds.h"

#include "platform/engine/Log.h"
#include "services/ads/AdsController.h"

using Tarnwick::Ads::AdsController;

// Each request also leaves a trace line (the ads controller switches the log output off, so it
// is only seen with --verbose and in tests).
void ShellAds::LoadRewarded() {
    engine::Log::Info("ShellAds: LoadRewarded(ShowAllAvailableNetworks)");
    if (AdsController* ads = AdsController::Instance())
        ads->LoadRewarded(AdsController::AdNetworkType::ShowAllAvailableNetworks);
}

// Without a controller the callback is dropped uncalled, so a caller must not depend on getting a
// result.
void ShellAds::ShowRewardAd(AdsResultCallback callback) {
    engine::Log::Info("ShellAds: ShowRewardAd(checkDelay)");
    if (AdsController* ads = AdsController::Instance()) ads->ShowRewardAd(std::move(callback), true);
}

void ShellAds::ShowInterstitial() {
    engine::Log::Info(
        "ShellAds: ShowInterstitial(checkDelay, ShowAllAvailableNetworks, ShowAllAvailableNetworks)");
    // The empty first argument means the caller hears nothing back; LevelSelection starts its
    // loading coroutine before this call and does not wait for the ad.
    if (AdsController* ads = AdsController::Instance())
        ads->ShowInterstitial({}, true, AdsController::AdNetworkType::ShowAllAvailableNetworks,
                              AdsController::AdNetworkType::ShowAllAvailableNetworks);
}

void ShellAds::ShowInterstitialWithMiniGame() {
    engine::Log::Info("ShellAds: ShowInterstitialWithMiniGame");
    if (AdsController* ads = AdsController::Instance()) ads->ShowInterstitialWithMiniGame();
}

bool ShellAds::PrivacyOptionsRequired() {
    AdsController* ads = AdsController::Instance();
    return ads && ads->IsPrivacyOptionsRequired();
}

void ShellAds::ShowPrivacyOptions() {
    engine::Log::Info("ShellAds: ShowConsentForm");
    if (AdsController* ads = AdsController::Instance()) ads->ShowConsentForm();
}

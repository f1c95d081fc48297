#include "services/ads/networks/AppLovinAdsNetwork.h"

namespace Tarnwick::Ads::AdNetworks {

// The key and the initialisation callback are accepted for the SDK's sake and never used.
AppLovinAdsNetwork::AppLovinAdsNetwork(std::string interstitialId_, std::string rewardId_,
                                       std::string bannerId_, const std::string&, std::function<void()>)
    : interstitialId(std::move(interstitialId_)),
      rewardId(std::move(rewardId_)),
      bannerId(std::move(bannerId_)) {}

void AppLovinAdsNetwork::ShowInterstitial(const AdsResultCallback& callback, bool) {
    if (callback) callback(AdsResult::Finished);
}

void AppLovinAdsNetwork::ShowReward(const AdsResultCallback& callback) {
    if (callback) callback(AdsResult::Failed);
}

void AppLovinAdsNetwork::ShowBanner(const AdsResultCallback& callback) {
    if (callback) callback(AdsResult::Failed);
}

}  // namespace Tarnwick::Ads::AdNetworks

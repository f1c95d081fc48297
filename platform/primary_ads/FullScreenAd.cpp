/*
 * Passes full-screen loads and shows to the sandbox. Present needs the ad to be owned by a
 * shared_ptr, and does nothing without a sandbox.
 */
#include "platform/primary_ads/FullScreenAd.h"

#include "platform/primary_ads/Sandbox.h"

namespace primary_ads {

void FullScreenAd::RequestLoad(AdFormat format, const std::string& adUnitId, Factory make, Completion done) {
    Sandbox::Get().LoadFullScreen(format, adUnitId, std::move(make), std::move(done));
}

void FullScreenAd::Present(std::function<void(Reward)> onReward) {
    if (Sandbox* sandbox = Sandbox::Find()) sandbox->ShowFullScreen(shared_from_this(), std::move(onReward));
}

}  // namespace primary_ads

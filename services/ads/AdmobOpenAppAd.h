#pragma once
#include "platform/engine.h"

namespace Tarnwick::Ads::AdNetworks {

// Shows an app-open ad (else an extra interstitial) when the app returns to the foreground.
class AdmobOpenAppAd : public engine::Behaviour {
public:
    static constexpr float Delay = 32.0f;
    float lastShowTime = 0;

    void Awake() override;
    void OnApplicationPause(bool paused) override;
    static AdmobOpenAppAd* registered();
};

}  // namespace Tarnwick::Ads::AdNetworks

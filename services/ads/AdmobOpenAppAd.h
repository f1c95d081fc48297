#pragma once
#include "platform/engine.h"

namespace Tarnwick::Ads::AdNetworks {

// Shows an app-open ad (else an extra interstitial) when the app returns to the foreground.
// A resume that ends a pause the app never left for (a full-screen ad or form closing) is not
// a return: it shows nothing.
class AdmobOpenAppAd : public engine::Behaviour {
public:
    static constexpr float Delay = 32.0f;
    float lastShowTime = 0;

    void Awake() override;
    void OnApplicationPause(bool paused) override;
    static AdmobOpenAppAd* registered();

private:
    bool leftTheApp_ = false;  // the pause now ending began with the app in the background
};

}  // namespace Tarnwick::Ads::AdNetworks

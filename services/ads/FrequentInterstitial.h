#pragma once
#include <cstdint>

#include "platform/engine.h"
#include "services/ads/AdsController.h"

namespace engine {
class Text;
}

namespace Tarnwick::Ads {

// Offers an interstitial on a real-time interval while its screen is open, after a visible
// countdown; the interval doubles once a run after a remote number of offers.
class FrequentInterstitial : public engine::Behaviour {
public:
    static constexpr float CountDownBefShow = 3.0f;

    engine::Ref<engine::SceneObject> panelToShow;
    engine::Ref<engine::Text> text;

    float delayToShowFreq = 120;
    float countDownTimeFreq = 3;
    float showPanelTimeCount = 0;
    int shownInCurrentSession = 0;
    int64_t freqIntersti = -1;
    AdsController::AdNetworkType adNetwork = AdsController::AdNetworkType::ShowAllAvailableNetworks;
    bool haveTriedToLoadAd = false;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

private:
    void OnRemoteConfigLoaded(bool isUpdatedValues, int tryCount);
    bool PacingFarBehind() const;
    void CountDown(int secondsLeft);
    void ShowStep();
    void RunLater(float delay, std::function<void()> action);
};

}  // namespace Tarnwick::Ads

/*
 * Keeps a real-time deadline that Update checks: once it has passed and an ad is ready, a
 * countdown runs and ShowStep then asks AdsController for the interstitial. OnRemoteConfigLoaded
 * replaces the interval and network used until then. Delayed steps go through RunLater, and
 * PacingFarBehind must agree both before the countdown and before the show.
 */
#include "services/ads/FrequentInterstitial.h"

#include <cmath>

#include "platform/engine/ui/Text.h"
#include "services/ads/AdsTrace.h"
#include "services/core/IdsAndConstants.h"
#include "services/remote/RemoteConfigManager.h"
#include "services/runtime/On0TimeScaleHandler.h"

namespace Tarnwick::Ads {

using RemoteData::RemoteConfigManager;
using RemoteData::RemoteConfigParameterName;

namespace {
float Now() {
    return engine::Time::realtimeSinceStartup();
}
}  // namespace

void FrequentInterstitial::RunLater(float delay, std::function<void()> action) {
    engine::Ref<FrequentInterstitial> self(this);
    // The actions capture a raw this, so self is tested when the delay ends and a null one skips
    // the action.
    Quality::On0TimeScaleHandler::Instance()->Run(delay, [self, action = std::move(action)] {
        if (self) action();
    });
}

void FrequentInterstitial::Awake() {
    if (panelToShow) panelToShow->SetActive(false);
}

void FrequentInterstitial::Start() {
    // Set by the scene; a missing text only shows no countdown.
    Required(panelToShow, "panelToShow");
    RemoteConfigManager::Instance()->AddListener({this, &FrequentInterstitial::OnRemoteConfigLoaded});
    showPanelTimeCount = Now() + delayToShowFreq;
}

void FrequentInterstitial::OnRemoteConfigLoaded(bool, int) {
    RemoteConfigManager& r = *RemoteConfigManager::Instance();
    r.RemoveListener({this, &FrequentInterstitial::OnRemoteConfigLoaded});
    delayToShowFreq = static_cast<float>(r.GetDoubleValue(RemoteConfigParameterName::delayToShowFreq));
    countDownTimeFreq = static_cast<float>(r.GetDoubleValue(RemoteConfigParameterName::countDownTimeFreq));
    freqIntersti = r.GetLongValue(RemoteConfigParameterName::FreqIntersti);
    adNetwork = freqIntersti == 1   ? AdsController::AdNetworkType::Admob
                : freqIntersti == 2 ? AdsController::AdNetworkType::AppLovin
                                    : AdsController::AdNetworkType::ShowAllAvailableNetworks;
    showPanelTimeCount = Now() + delayToShowFreq;
}

// A screen left before the configuration arrived must not be called back afterwards.
void FrequentInterstitial::OnDestroy() {
    RemoteConfigManager::Instance()->RemoveListener({this, &FrequentInterstitial::OnRemoteConfigLoaded});
}

void FrequentInterstitial::OnApplicationPause(bool) {
    // Pausing and resuming both restart the interval, so time spent in the background never makes
    // an offer due.
    showPanelTimeCount = Now() + delayToShowFreq;
}

bool FrequentInterstitial::PacingFarBehind() const {
    // With an interval of 120, the last interstitial must be more than 60 seconds old, whichever
    // surface showed it.
    return AdsController::Instance()->GetLastInterstitialShownTIme() < Now() - 0.5f * delayToShowFreq;
}

void FrequentInterstitial::Update() {
    float now = Now();
    if (now <= showPanelTimeCount) return;
    AdsController* ads = AdsController::Instance();
    if (ads->IsInterstitialReady(false, adNetwork)) {
        // Moved before the pacing test, so a refusal waits a full interval instead of being
        // retried every frame.
        showPanelTimeCount = now + delayToShowFreq;
        if (!PacingFarBehind()) return;
        if (panelToShow) panelToShow->SetActive(true);
        // std::nearbyint rounds an exact half to the even neighbour.
        CountDown(static_cast<int>(std::nearbyint(countDownTimeFreq)));
        RunLater(countDownTimeFreq, [this] { ShowStep(); });
        return;
    }
    if (!haveTriedToLoadAd) {
        // Only the first miss requests a load; until ShowStep clears the flag, later misses just
        // check again after 15 seconds.
        haveTriedToLoadAd = true;
        IdsAndConstants::adSpecialLocation = 5;
        ads->LoadInterstitial(adNetwork);
    }
    showPanelTimeCount = now + 15;
}

void FrequentInterstitial::CountDown(int n) {
    if (!text) return;
    text->gameObject()->SetActive(true);
    text->text = "Showing Ad! in " + std::to_string(n) + " seconds";
    // From 3, texts appear at 0, 1 and 2 seconds; the last one gets no hiding timer.
    if (n - 1 < 1) return;
    RunLater(0.7f, [this] {
        if (text) text->gameObject()->SetActive(false);
    });
    RunLater(1.0f, [this, n] { CountDown(n - 1); });
}

void FrequentInterstitial::ShowStep() {
    showPanelTimeCount = Now() + delayToShowFreq;
    if (panelToShow) panelToShow->SetActive(false);
    // Another interstitial may have been shown during the countdown.
    if (!PacingFarBehind()) return;
    haveTriedToLoadAd = false;
    IdsAndConstants::adSpecialLocation = 5;
    AdsTrace::Caller caller("countdown");
    AdsController::Instance()->ShowInterstitial(nullptr, false, adNetwork,
                                                AdsController::AdNetworkType::ShowAllAvailableNetworks);
    ++shownInCurrentSession;
    int16_t threshold = static_cast<int16_t>(
        RemoteConfigManager::Instance()->GetLongValue(RemoteConfigParameterName::incFreqTime));
    // Equality makes the doubling happen once: with a threshold of 3, the third offer turns 120
    // into 240. The deadline set above still uses the old interval.
    if (shownInCurrentSession == threshold) delayToShowFreq *= 2;
}

}  // namespace Tarnwick::Ads

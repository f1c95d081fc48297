/*
 * Shows an ad when the app comes back from the background. The pause call records whether the app
 * really left; the matching resume then checks memory, pacing, privacy consent and any ad still
 * displaying before it asks AdsController for an app-open ad or, failing that, an interstitial.
 * The first instance to wake survives scene loads and is kept in mOpenAppAd.
 */
#include "services/ads/AdmobOpenAppAd.h"

#include "services/ads/AdsController.h"
#include "services/ads/AdsTrace.h"
#include "services/core/IdsAndConstants.h"
#include "services/runtime/MemoryAdvisor.h"

namespace Tarnwick::Ads::AdNetworks {

namespace {
engine::Ref<AdmobOpenAppAd> mOpenAppAd;
const bool kReset = engine::ResetRegistry::Add([] { mOpenAppAd.reset(); });
}  // namespace

AdmobOpenAppAd* AdmobOpenAppAd::registered() {
    return mOpenAppAd.get();
}

void AdmobOpenAppAd::Awake() {
    if (!mOpenAppAd) {
        mOpenAppAd = this;
        engine::DontDestroyOnLoad(gameObject());
    } else if (mOpenAppAd.get() != this) {
        engine::Destroy(this);
    }
}

void AdmobOpenAppAd::OnApplicationPause(bool paused) {
    if (paused) {
        // The cause is recorded while the pause lasts, for the resume call to use.
        leftTheApp_ = engine::Application::isPaused(engine::Application::PauseCause::Background);
        return;
    }
    if (!leftTheApp_) return;
    leftTheApp_ = false;
    AdsTrace::Caller caller("resume");
    float now = engine::Time::realtimeSinceStartup();
    AdsController* ads = AdsController::Instance();
    if (Quality::MemoryAdvisor::Instance()->GetMemoryState(false) !=
        Quality::MemoryAdvisor::MemoryState::OK) {
        AdsTrace::Refused("AdmobOpenAppAd", "app-open", "memory not OK");
        return;
    }
    if (now <= lastShowTime || !IdsAndConstants::IsPrivacyAccepted() || ads->WasDisplayingAd()) {
        AdsTrace::Refused("AdmobOpenAppAd", "app-open",
                          now <= lastShowTime      ? "pacing delay"
                          : ads->WasDisplayingAd() ? "an ad was displaying"
                                                   : "privacy not accepted");
        return;
    }
    if (ads->IsAppOpenReady()) {
        // Holds the end of the delay, not the moment of showing: an ad at 100 s blocks resumes up
        // to and including 132 s.
        lastShowTime = now + Delay;
        ads->ShowAppOpen();
    } else if (ads->IsInterstitialReady(false, AdsController::AdNetworkType::ShowAllAvailableNetworks)) {
        lastShowTime = now + Delay;
        ads->ShowExtraInterstitial(nullptr);
    }
}

}  // namespace Tarnwick::Ads::AdNetworks

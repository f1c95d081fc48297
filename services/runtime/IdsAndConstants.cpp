/*
 * Serves ad ids, links and a few app-wide switches from one place. The id and link getters look up
 * the current build settings on each call, so a settings file chosen later shows at the next call.
 * The ads switch is passed on to the ads profiler, and the privacy consent lives in the persisted
 * settings.
 */
#include "services/runtime/IdsAndConstants.h"

#include "platform/engine/Random.h"
#include "platform/engine/ResetRegistry.h"
#include "platform/engine/Settings.h"
#include "services/runtime/AdsProfiler.h"
#include "services/runtime/BuildSettings.h"

namespace {
// Consent counts only when exactly this number is stored. Changing it would make consents already
// saved read as not given.
constexpr int kPrivacyAccepted = 6676;
const char* const kPrivacyKey = "Privacy";

// The shared pointer keeps the settings alive until the calling statement ends, which is why the
// getters return copies of the strings and not references.
std::shared_ptr<const Tarnwick::BuildSettings> B() {
    return Tarnwick::BuildSettings::Get();
}
}  // namespace

int IdsAndConstants::adSpecialLocation = -1;

namespace {
// The variable exists only so that the registration runs during static initialisation. The reset
// value has to match the initialiser above.
const bool kResetRegistered = engine::ResetRegistry::Add([] { IdsAndConstants::adSpecialLocation = -1; });
}

std::string IdsAndConstants::appLovinSDKKey() {
    return B()->appLovinSDKKey;
}
std::string IdsAndConstants::adMobRectBannerId() {
    return B()->adMobRectBannerId;
}
std::string IdsAndConstants::adMobAppOpen() {
    return B()->adMobAppOpen;
}
std::string IdsAndConstants::adMobBannerId() {
    return B()->adMobBannerId;
}
std::string IdsAndConstants::adMobInterstitialId() {
    return B()->adMobInterstitialId;
}
std::string IdsAndConstants::adMobRewardedId() {
    return B()->adMobRewardedId;
}
std::string IdsAndConstants::adMobBannerIdMf() {
    return B()->adMobBannerIdMf;
}
std::string IdsAndConstants::adMobInterstitialIdMf() {
    return B()->adMobInterstitialIdMf;
}
std::string IdsAndConstants::adMobRewardedIdMf() {
    return B()->adMobRewardedIdMf;
}
std::string IdsAndConstants::adMobBannerIdHf() {
    return B()->adMobBannerIdHf;
}
std::string IdsAndConstants::adMobInterstitialIdHf() {
    return B()->adMobInterstitialIdHf;
}
std::string IdsAndConstants::adMobRewardedIdHf() {
    return B()->adMobRewardedIdHf;
}
std::string IdsAndConstants::interstitialId() {
    return B()->interstitialId;
}
std::string IdsAndConstants::rewardId() {
    return B()->rewardId;
}
std::string IdsAndConstants::bannerId() {
    return B()->bannerId;
}
std::string IdsAndConstants::primaryNetworkName() {
    return B()->primaryNetworkName;
}
std::string IdsAndConstants::storePageLink() {
    return B()->storePageLink;
}
std::string IdsAndConstants::developerPageLink() {
    return B()->developerPageLink;
}
std::string IdsAndConstants::privacyPolicyLink() {
    return B()->privacyPolicyLink;
}

// Draws 0 or 1 for the first two names; 2 and whatever else might come lands in the default, so a
// name is returned in every case.
std::string IdsAndConstants::GetRandomMiniGame() {
    switch (engine::Random::Range(0, 3)) {
        case 0:
            return "LuckyWheel";
        case 1:
            return "SlotMachine";
        default:
            return "TreasureHunt";
    }
}

bool IdsAndConstants::AdsEnabled() {
    return AdsProfiler::AdsEnabled();
}
void IdsAndConstants::SetAdsEnabled(bool value) {
    AdsProfiler::SetAdsEnabled(value);
}

bool IdsAndConstants::IsPrivacyAccepted() {
    return engine::Settings::GetInt(kPrivacyKey, 0) == kPrivacyAccepted;
}
// Withdrawing writes 0, the same value a missing key reads as, so a refusal and a question never
// asked look alike.
void IdsAndConstants::SetPrivacyAccepted(bool value) {
    engine::Settings::SetInt(kPrivacyKey, value ? kPrivacyAccepted : 0);
}

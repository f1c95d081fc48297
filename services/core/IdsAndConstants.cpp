/*
 * Serves the ads layer's ids, links and switches from the places that own them: the build
 * settings, the ads profiler and the settings store. Each id or link getter asks for the shared
 * settings again and returns its own copy of one string, so a changed settings path shows at the
 * next call while strings already handed out stay valid. The one mutable value held here is
 * adSpecialLocation, which returns to -1 with the world.
 */
#include "services/core/IdsAndConstants.h"

#include "platform/engine/Random.h"
#include "platform/engine/ResetRegistry.h"
#include "platform/engine/Settings.h"
#include "services/core/AdsProfiler.h"
#include "services/core/BuildSettings.h"
#include "services/core/ServiceKeys.h"

namespace {
constexpr int kPrivacyAccepted = 6676;
const char* const kPrivacyKey = Tarnwick::ServiceKeys::kPrivacy;

// The shared pointer keeps the settings object alive until the calling getter has copied its
// string, even if another one replaces it meanwhile.
std::shared_ptr<const Tarnwick::BuildSettings> Build() {
    return Tarnwick::BuildSettings::Get();
}
}  // namespace

int IdsAndConstants::adSpecialLocation = -1;

namespace {
// The bool exists so that its initialiser runs at program start and registers the reset; nothing
// reads it.
const bool kResetRegistered = engine::ResetRegistry::Add([] { IdsAndConstants::adSpecialLocation = -1; });
}

std::string IdsAndConstants::appLovinSDKKey() {
    return Build()->appLovinSDKKey;
}
std::string IdsAndConstants::adMobRectBannerId() {
    return Build()->adMobRectBannerId;
}
std::string IdsAndConstants::adMobAppOpen() {
    return Build()->adMobAppOpen;
}
std::string IdsAndConstants::adMobBannerId() {
    return Build()->adMobBannerId;
}
std::string IdsAndConstants::adMobInterstitialId() {
    return Build()->adMobInterstitialId;
}
std::string IdsAndConstants::adMobRewardedId() {
    return Build()->adMobRewardedId;
}
std::string IdsAndConstants::adMobBannerIdMf() {
    return Build()->adMobBannerIdMf;
}
std::string IdsAndConstants::adMobInterstitialIdMf() {
    return Build()->adMobInterstitialIdMf;
}
std::string IdsAndConstants::adMobRewardedIdMf() {
    return Build()->adMobRewardedIdMf;
}
std::string IdsAndConstants::adMobBannerIdHf() {
    return Build()->adMobBannerIdHf;
}
std::string IdsAndConstants::adMobInterstitialIdHf() {
    return Build()->adMobInterstitialIdHf;
}
std::string IdsAndConstants::adMobRewardedIdHf() {
    return Build()->adMobRewardedIdHf;
}
std::string IdsAndConstants::interstitialId() {
    return Build()->interstitialId;
}
std::string IdsAndConstants::rewardId() {
    return Build()->rewardId;
}
std::string IdsAndConstants::bannerId() {
    return Build()->bannerId;
}
std::string IdsAndConstants::primaryNetworkName() {
    return Build()->primaryNetworkName;
}
std::string IdsAndConstants::storePageLink() {
    return Build()->storePageLink;
}
std::string IdsAndConstants::developerPageLink() {
    return Build()->developerPageLink;
}
std::string IdsAndConstants::privacyPolicyLink() {
    return Build()->privacyPolicyLink;
}

std::string IdsAndConstants::GetRandomMiniGame() {
    // The upper bound is exclusive: the draw gives 0, 1 or 2, and 2 lands in the default branch.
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
    // Only the exact code counts as consent: a missing key reads as 0, and a stored 1 is not
    // accepted either.
    return engine::Settings::GetInt(kPrivacyKey, 0) == kPrivacyAccepted;
}
void IdsAndConstants::SetPrivacyAccepted(bool value) {
    // Withdrawing writes 0, the same value a missing key reads as, so the two cannot be told apart
    // later.
    engine::Settings::SetInt(kPrivacyKey, value ? kPrivacyAccepted : 0);
}

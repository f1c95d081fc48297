#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/primary_ads.h"
#include "tests/support/Harness.h"

namespace primary_ads::test {

inline void Configure(const std::string& json) {
    Sandbox::Get().Configure(SandboxConfig::Parse(json));
}

// A fresh world per test; Configure() sets the sandbox up (built-in values for what it omits).
class SandboxTest : public ::testing::Test {
protected:
    engine::testing::Harness h;
};

// Loads an ad of `format` from `unit` and runs the frame that delivers it.
inline std::shared_ptr<FullScreenAd> LoadNow(engine::testing::Harness& h, AdFormat format,
                                             const std::string& unit) {
    std::shared_ptr<FullScreenAd> loaded;
    auto keep = [&loaded](auto ad, std::optional<LoadAdError>) { loaded = ad; };
    switch (format) {
        case AdFormat::Interstitial:
            InterstitialAd::Load(unit, AdRequest{}, keep);
            break;
        case AdFormat::Rewarded:
            RewardedAd::Load(unit, AdRequest{}, keep);
            break;
        case AdFormat::AppOpen:
            AppOpenAd::Load(unit, AdRequest{}, keep);
            break;
        case AdFormat::Banner:
            ADD_FAILURE() << "banners load through BannerView";
            break;
    }
    h.Frame();
    return loaded;
}

inline void ShowAd(FullScreenAd& ad, std::function<void(Reward)> onReward = {}) {
    if (auto* i = dynamic_cast<InterstitialAd*>(&ad)) return i->Show();
    if (auto* a = dynamic_cast<AppOpenAd*>(&ad)) return a->Show();
    if (auto* r = dynamic_cast<RewardedAd*>(&ad)) return r->Show(std::move(onReward));
}

}  // namespace primary_ads::test

#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "services/ads/AdmobOpenAppAd.h"
#include "services/ads/AdsController.h"
#include "services/runtime/MemoryAdvisor.h"
#include "tests/services/ads/AdsTestSupport.h"

using ads_test::AdvanceUntil;
using Tarnwick::Ads::AdsController;
using Tarnwick::Ads::AdNetworks::AdmobOpenAppAd;

namespace {

class AdmobOpenAppAdTest : public ::testing::Test {
protected:
    engine::testing::Harness h;
    AdsController* ads = nullptr;

    void SetUp() override {
        ads_test::SetCountry("in");
        ads_test::ServeBuiltInDefaults();
        ads_test::ConfigureSandbox(R"({"initialization": {"latency": 0.1},
            "consent": {"required": false, "privacyOptionsRequired": true, "updateLatency": 0},
            "viewer": {"interstitialSeconds": 1, "appOpenSeconds": 1, "rewardedSeconds": 1, "formSeconds": 1},
            "rewardAfterSeconds": 0.5,
            "units": {"default": {"latency": 0.3}}})");
        ads = AdsController::Instance();
        ASSERT_TRUE(AdvanceUntil(
            h, [&] { return ads->IsInterstitialReady(false, AdsController::AdNetworkType::Admob); }, 60));
        // The first app-open ad shows itself on load; let it close and the next one load.
        h.Advance(0.5);
        ASSERT_TRUE(AdvanceUntil(
            h, [] { return !primary_ads::Sandbox::Get().FullScreenOverlay(); }, 10));
        h.Advance(4);
        engine::SceneObject::Create("OpenApp")->AddComponent<AdmobOpenAppAd>();
    }
    bool AdUp() { return primary_ads::Sandbox::Get().FullScreenOverlay().has_value(); }
    // Pause and resume; true when a full-screen ad came up within two seconds.
    bool Resume() {
        engine::Application::SetPaused(true);
        h.Frame();
        engine::Application::SetPaused(false);
        return AdvanceUntil(
            h, [&] { return AdUp(); }, 2);
    }
};

TEST_F(AdmobOpenAppAdTest, ResumeShowsAnAdAtMostEvery32Seconds) {
    ASSERT_TRUE(Resume());
    ASSERT_TRUE(AdvanceUntil(
        h, [&] { return !AdUp(); }, 10));
    h.Advance(20);
    EXPECT_FALSE(Resume());  // 20 s after: nothing
    h.Advance(20);
    EXPECT_TRUE(Resume());  // 40 s after: an app-open ad or an extra interstitial
}

// Every full-screen ad and form pauses the app; its close resumes it, which is no return to
// the app: no resume ad follows, however long ago the last one was.
TEST_F(AdmobOpenAppAdTest, ClosingAnAdOrAFormNeverBringsAResumeAd) {
    using Network = AdsController::AdNetworkType;
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"interstitial",
         [&] {
             ads->ShowInterstitial(nullptr, false, Network::ShowAllAvailableNetworks,
                                   Network::ShowAllAvailableNetworks);
         }},
        {"extra interstitial", [&] { ads->ShowExtraInterstitial(nullptr); }},
        {"rewarded", [&] { ads->ShowRewardAd(nullptr, false); }},
        {"app open", [&] { ads->ShowAppOpen(); }},
        {"privacy options form", [&] { ads->ShowConsentForm(); }},
    };
    for (const auto& [name, show] : cases) {
        SCOPED_TRACE(name);
        h.Advance(40);  // past the resume delay and the display mark of the case before
        ASSERT_TRUE(AdvanceUntil(
            h,
            [&] {
                return ads->IsAppOpenReady() &&
                       ads->IsInterstitialReady(false, AdsController::AdNetworkType::Admob) &&
                       ads->IsRewardReady(false);
            },
            30));
        show();
        ASSERT_TRUE(AdvanceUntil(
            h, [&] { return AdUp(); }, 2));
        EXPECT_TRUE(engine::Application::isPaused());
        ASSERT_TRUE(AdvanceUntil(
            h, [&] { return !AdUp(); }, 10));
        EXPECT_FALSE(engine::Application::isPaused());
        EXPECT_FALSE(AdvanceUntil(
            h, [&] { return AdUp(); }, 4))
            << "a resume ad followed the close";
    }
    h.Advance(40);
    EXPECT_TRUE(Resume()) << "a real return still shows one";
}

TEST_F(AdmobOpenAppAdTest, NoResumeAdWhenMemoryIsShort) {
    android::DeviceProfile p = android::DeviceProfile::Current();
    p.availableMemoryMB = 130;  // between the default thresholds: approaching the limit
    android::DeviceProfile::Set(p);
    Tarnwick::Quality::MemoryAdvisor::Instance()->GetMemoryState(true);
    ASSERT_NE(Tarnwick::Quality::MemoryAdvisor::Instance()->GetMemoryState(false),
              Tarnwick::Quality::MemoryAdvisor::MemoryState::OK);
    EXPECT_FALSE(Resume());
}

TEST_F(AdmobOpenAppAdTest, SecondComponentRemovesItself) {
    engine::SceneObject::Create("Another")->AddComponent<AdmobOpenAppAd>();
    h.Frame();
    EXPECT_EQ(engine::FindObjectsOfType<AdmobOpenAppAd>().size(), 1u);
}

}  // namespace

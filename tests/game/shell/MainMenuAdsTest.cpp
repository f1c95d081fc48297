#include <gtest/gtest.h>

#include <cstdio>

#include "game/shell/MainMenu.h"
#include "platform/engine.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "services/ads/AdsController.h"
#include "tests/services/ads/AdsTestSupport.h"
#include "tests/support/Harness.h"

using namespace engine;
using Tarnwick::Ads::AdsController;

namespace {

// The offer panel against the real ads controller over the sandbox network: the viewer either
// watches the rewarded video to the end or quits it early.
class MainMenuAdsTest : public ::testing::TestWithParam<bool> {
protected:
    engine::testing::Harness h;

    void SetUp() override {
        ads_test::SetCountry("in");
        const bool watchToEnd = GetParam();
        ads_test::ConfigureSandbox(std::string(R"({"initialization": {"latency": 0.1},
            "consent": {"required": false, "updateLatency": 0},
            "viewer": {"interstitialSeconds": 1, "rewardedSeconds": 3, "rewardedQuitSeconds": 1,
                       "rewardedWatchToEnd": )") +
                                   (watchToEnd ? "true" : "false") + R"(},
            "units": {"default": {"latency": 0.2}}})");
    }
    void TearDown() override {
        if (!HasFailure()) return;
        for (auto& l : h.Logs()) std::fprintf(stderr, "  log: %s\n", l.text.c_str());
    }
};

TEST_P(MainMenuAdsTest, RewardedVideoPaysOnlyWhenWatchedToTheEnd) {
    const bool watchToEnd = GetParam();
    Settings::SetInt("Cash", 30);
    auto* menu = SceneObject::Create("MainMenu")->AddComponent<MainMenu>();
    menu->cash = SceneObject::Create("Cash")->AddComponent<Text>();
    SceneObject* panel = SceneObject::Create("RewardedPanel");
    menu->rewardedPanel = panel->AddComponent<Image>();
    h.Frame();  // Start: the controller is created and asked for a rewarded ad

    AdsController* ads = AdsController::Instance();
    ASSERT_TRUE(ads_test::AdvanceUntil(
        h, [&] { return ads->IsRewardReady(false); }, 90));
    // The app-open ad shows itself once loaded; let the viewer close it first.
    ASSERT_TRUE(ads_test::AdvanceUntil(
        h, [] { return !primary_ads::Sandbox::Get().FullScreenOverlay(); }, 10));
    h.Advance(AdsController::REWARD_DELAY + 0.5);
    ASSERT_TRUE(ads->IsRewardReady(true));

    menu->SowRewardedPanel();
    menu->WatchRewardedVideo();
    ASSERT_TRUE(ads_test::AdvanceUntil(
        h, [] { return primary_ads::Sandbox::Get().FullScreenOverlay().has_value(); }, 2));
    EXPECT_TRUE(panel->activeSelf());  // nothing is paid while the video plays
    h.Advance(6.0);
    EXPECT_EQ(Settings::GetInt("Cash"), watchToEnd ? 1030 : 30);
    EXPECT_EQ(menu->cash->text, watchToEnd ? "1030" : "30");
    EXPECT_EQ(panel->activeSelf(), !watchToEnd);
}

INSTANTIATE_TEST_SUITE_P(Viewer, MainMenuAdsTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "WatchedToTheEnd" : "QuitEarly"; });

}  // namespace

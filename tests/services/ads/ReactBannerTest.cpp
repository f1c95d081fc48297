/*
 * Opens and closes a screen object carrying a ReactBanner while the harness runs frames against a
 * sandbox ad network. One test follows the shared banner through show, hide and show again, and
 * the other starts with ads switched off and expects the screen to close without a banner.
 * Settings and sandbox values are set before the AdsController and the screen are created.
 */
#include <gtest/gtest.h>

#include "services/ads/AdsController.h"
#include "services/ads/ReactBanner.h"
#include "services/ads/networks/AdmobBannerAd.h"
#include "services/core/IdsAndConstants.h"
#include "tests/services/ads/AdsTestSupport.h"

using ads_test::AdvanceUntil;
using Tarnwick::Ads::AdsController;
using Tarnwick::Ads::ReactBanner;

namespace {

class ReactBannerTest : public ::testing::Test {
protected:
    engine::testing::Harness h;
    void SetUp() override {
        ads_test::SetCountry("in");
        ads_test::ConfigureSandbox(R"({"initialization": {"latency": 0.1},
            "consent": {"required": false, "updateLatency": 0},
            "units": {"default": {"latency": 0.3}}})");
    }
    engine::SceneObject* Screen() {
        engine::SceneObject* screen = engine::SceneObject::Create("RectScreen");
        screen->AddComponent<ReactBanner>();
        return screen;
    }
};

TEST_F(ReactBannerTest, ShowsWhileItsScreenIsOpenAndHidesWithIt) {
    // A returning user (privacy accepted) and a banner that loads within the 0.1 s the screen waits.
    IdsAndConstants::SetPrivacyAccepted(true);
    // Replaces the configuration from SetUp, whose default unit latency of 0.3 is longer than the
    // screen's 0.1 s wait; 0.02 fits within it.
    ads_test::ConfigureSandbox(R"({"initialization": {"latency": 0.1},
        "consent": {"required": false, "updateLatency": 0},
        "units": {"default": {"latency": 0.02}}})");
    AdsController* ads = AdsController::Instance();
    engine::SceneObject* screen = Screen();
    ASSERT_TRUE(AdvanceUntil(
        h, [&] { return ads->isOnRemoteConfigLoaded(); }, 60));
    ASSERT_TRUE(AdvanceUntil(
        h, [] { return ReactBanner::IsReactBannerVisible(); }, 10));
    ASSERT_NE(ReactBanner::banner(), nullptr);
    EXPECT_TRUE(ReactBanner::banner()->IsBannerShowing());
    screen->SetActive(false);
    // No frame runs after SetActive(false), so the banner has to be hidden within that call.
    EXPECT_FALSE(ReactBanner::IsReactBannerVisible());
    EXPECT_FALSE(ReactBanner::banner()->IsBannerShowing());
    // Opening the screen again shows the shared banner again.
    screen->SetActive(true);
    EXPECT_TRUE(AdvanceUntil(
        h, [] { return ReactBanner::IsReactBannerVisible(); }, 2));
}

TEST_F(ReactBannerTest, ScreenOpenedWithAdsOffClosesItselfOnTheRemoteConfiguration) {
    IdsAndConstants::SetAdsEnabled(false);
    AdsController* ads = AdsController::Instance();
    engine::SceneObject* screen = Screen();
    // Waits for a clock time, not for a state, because the expected result includes a banner that
    // does not appear.
    ASSERT_TRUE(AdvanceUntil(
        h, [&] { return engine::Time::realtimeSinceStartup() > 70; }, 80));
    EXPECT_FALSE(screen->activeSelf());
    EXPECT_EQ(ReactBanner::banner(), nullptr);
    EXPECT_FALSE(ads->AdsEnabled());
}

}  // namespace

/*
 * Follows a repeating countdown that waits out an interval, opens a panel, counts three seconds
 * down in its text, then closes the panel and asks for a full-screen ad. The fixture first brings
 * the ads controller to a loaded state with the app-open ad gone, so the ad seen at the end is the
 * countdown's own. One test times a single round, the other follows the interval over three
 * rounds.
 */
#include <gtest/gtest.h>

#include "platform/engine/ui/Text.h"
#include "services/ads/FrequentInterstitial.h"
#include "tests/services/ads/AdsTestSupport.h"

using ads_test::AdvanceUntil;
using Tarnwick::Ads::AdsController;
using Tarnwick::Ads::FrequentInterstitial;

namespace {

class FrequentInterstitialTest : public ::testing::Test {
protected:
    engine::testing::Harness h;
    FrequentInterstitial* freq = nullptr;
    engine::Text* text = nullptr;
    engine::SceneObject* panel = nullptr;

    void SetUp() override {
        ads_test::SetCountry("in");
        ads_test::ConfigureSandbox(R"({"initialization": {"latency": 0.1},
            "consent": {"required": false, "updateLatency": 0},
            "viewer": {"interstitialSeconds": 1, "appOpenSeconds": 1},
            "units": {"default": {"latency": 0.3}}})");
        AdsController* ads = AdsController::Instance();
        ASSERT_TRUE(AdvanceUntil(
            h, [&] { return ads->IsInterstitialReady(false, AdsController::AdNetworkType::Admob); }, 60));
        h.Advance(0.5);
        ASSERT_TRUE(AdvanceUntil(
            h, [] { return !primary_ads::Sandbox::Get().FullScreenOverlay(); }, 10));

        panel = engine::SceneObject::Create("CountdownPanel");
        auto* label = engine::SceneObject::Create("Text", panel->transform());
        text = label->AddComponent<engine::Text>();
        auto* holder = engine::SceneObject::Create("Freq");
        // The holder stays inactive until panelToShow and text are assigned, so the component does
        // not start running without them.
        holder->SetActive(false);
        freq = holder->AddComponent<FrequentInterstitial>();
        freq->panelToShow = panel;
        freq->text = text;
        holder->SetActive(true);
        h.Frame();
    }
    float Now() const { return engine::Time::realtimeSinceStartup(); }
};

TEST_F(FrequentInterstitialTest, CountsDownThreeTwoOneThenAsksForTheAd) {
    // Nothing in SetUp hides the panel, so the component has done it by the first frame.
    EXPECT_FALSE(panel->activeSelf());
    float started = Now();
    ASSERT_TRUE(AdvanceUntil(
        h, [&] { return panel->activeSelf(); }, 130));
    EXPECT_NEAR(Now() - started, 120.0f, 0.2f);
    float shownAt = Now();
    std::vector<std::pair<float, std::string>> seen;
    // The condition doubles as a recorder: each frame it stores the time and text if the text has
    // changed, and it stops once the panel closes.
    AdvanceUntil(
        h,
        [&] {
            if (text->gameObject()->activeSelf() && (seen.empty() || seen.back().second != text->text))
                seen.emplace_back(Now() - shownAt, text->text);
            return !panel->activeSelf();
        },
        5);
    std::string trace;
    for (auto& [t, label] : seen) trace += std::to_string(t) + " " + label + "; ";
    // Fatal, because the lines below index three entries.
    ASSERT_EQ(seen.size(), 3u) << trace;
    EXPECT_EQ(seen[0].second, "Showing Ad! in 3 seconds");
    EXPECT_EQ(seen[1].second, "Showing Ad! in 2 seconds");
    EXPECT_EQ(seen[2].second, "Showing Ad! in 1 seconds");
    // The countdown runs on the real-time dispatcher, whose steps land on frame boundaries; a
    // remote-config answer from a worker thread may cost the step a few frames on a busy machine.
    EXPECT_NEAR(seen[1].first, 1.0f, 0.2f) << trace;
    EXPECT_NEAR(seen[2].first, 2.0f, 0.2f) << trace;
    EXPECT_NEAR(Now() - shownAt, 3.0f, 0.2f);  // the panel closes at the show step
    EXPECT_EQ(freq->shownInCurrentSession, 1);
    EXPECT_TRUE(AdvanceUntil(
        h, [] { return primary_ads::Sandbox::Get().FullScreenOverlay().has_value(); }, 1));
}

TEST_F(FrequentInterstitialTest, IntervalDoublesOnceAfterTheRemoteCount) {
    for (int offers = 1; offers <= 3; ++offers) {
        // The limit has to exceed the longest round, 240 s plus the 3 s countdown.
        ASSERT_TRUE(AdvanceUntil(
            h, [&] { return freq->shownInCurrentSession == offers; }, 400))
            << offers;
        // Rounds 1, 2 and 3 expect 120, 240 and 240; doubling on every round would give 480 at the
        // third.
        EXPECT_FLOAT_EQ(freq->delayToShowFreq, offers >= 2 ? 240.0f : 120.0f) << offers;
    }
}

}  // namespace

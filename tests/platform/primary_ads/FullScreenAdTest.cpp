/*
 * Drives full-screen ads through a sandboxed ad platform and checks which events they raise, in
 * what order and when. A test configures the sandbox with JSON, loads an ad, attaches a recorder,
 * shows the ad and then steps the harness, because events arrive while frames run and not inside
 * the call that shows the ad. The surface on screen is observed and operated through the sandbox's
 * overlay. It is closed either by a scripted viewer after a configured time or by the test itself
 * when that viewer is disabled. The last tests follow the pause that such a surface puts on the
 * app, both alone and combined with a pause from the window.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Application.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "tests/platform/primary_ads/SandboxFixture.h"

namespace primary_ads::test {
namespace {

// Records the events of one full-screen ad in order.
struct Trace {
    std::vector<std::string> events;
    // Payloads of the latest paid and failed events; empty until one arrives, so a test can tell
    // "not raised" from a zero value.
    std::optional<AdValue> paid;
    std::optional<AdError> failed;

    // The handlers capture this, so a Trace must stay at the same address for as long as the ad
    // can raise events. Attach before ShowAd to see the whole sequence.
    void Attach(FullScreenAd& ad) {
        ad.OnAdFullScreenContentOpened.Add([this] { events.push_back("opened"); });
        ad.OnAdImpressionRecorded.Add([this] { events.push_back("impression"); });
        ad.OnAdPaid.Add([this](AdValue v) {
            events.push_back("paid");
            paid = v;
        });
        ad.OnAdClicked.Add([this] { events.push_back("clicked"); });
        ad.OnAdFullScreenContentClosed.Add([this] { events.push_back("closed"); });
        ad.OnAdFullScreenContentFailed.Add([this](AdError e) {
            events.push_back("failed");
            failed = e;
        });
    }
};

using Events = std::vector<std::string>;

// closesAfter repeats the viewer seconds written in the test's JSON (3 and 1.5); change both
// together.
struct ViewerCase {
    AdFormat format;
    double closesAfter;
    AdOverlay::Kind kind;
};

class ScriptedViewerTest : public SandboxTest, public ::testing::WithParamInterface<ViewerCase> {};

TEST_P(ScriptedViewerTest, ShownAdOpensRecordsImpressionPaysThenClosesWhenTheViewerCloses) {
    // The two formats get different amounts, currencies and precisions, so a value taken from the
    // wrong format's entry fails the comparison at the end.
    Configure(R"({"units": {"default": {"latency": 0}},
                  "viewer": {"interstitialSeconds": 3, "appOpenSeconds": 1.5},
                  "paid": {"interstitial": {"valueMicros": 12345, "currencyCode": "EUR", "precision": "precise"},
                           "appOpen": {"valueMicros": 777, "currencyCode": "INR", "precision": "estimated"}}})");
    auto ad = LoadNow(h, GetParam().format, "u");
    ASSERT_NE(ad, nullptr);
    EXPECT_TRUE(ad->CanShowAd());
    Trace t;
    t.Attach(*ad);

    ShowAd(*ad);
    // The overlay is up as soon as ShowAd returns, with no frame in between.
    auto overlay = Sandbox::Get().FullScreenOverlay();
    ASSERT_TRUE(overlay.has_value());
    EXPECT_EQ(overlay->kind, GetParam().kind);
    EXPECT_EQ(overlay->adUnitId, "u");
    ScreenMetrics screen = CurrentScreen();
    EXPECT_EQ(overlay->rect,
              engine::Rect(0, 0, static_cast<float>(screen.width), static_cast<float>(screen.height)));
    // Showing uses the ad up: it cannot be shown again, even while it is still on screen.
    EXPECT_FALSE(ad->CanShowAd());

    h.Frame();
    EXPECT_EQ(t.events, (Events{"opened", "impression", "paid"}));
    // Brackets the closing time: for the interstitial 2.9 s is still open and 3.1 s is closed. The
    // 0.1 s margin also has to absorb the single frame already run above.
    h.Advance(GetParam().closesAfter - 0.1);
    EXPECT_EQ(t.events.size(), 3u) << "closed before the viewer's time";
    EXPECT_TRUE(Sandbox::Get().FullScreenOverlay().has_value());
    h.Advance(0.2);
    EXPECT_EQ(t.events, (Events{"opened", "impression", "paid", "closed"}));
    EXPECT_FALSE(Sandbox::Get().FullScreenOverlay().has_value());

    ASSERT_TRUE(t.paid.has_value());
    if (GetParam().format == AdFormat::Interstitial)
        EXPECT_EQ(*t.paid, (AdValue{AdValue::PrecisionType::Precise, 12345, "EUR"}));
    else
        EXPECT_EQ(*t.paid, (AdValue{AdValue::PrecisionType::Estimated, 777, "INR"}));
}

// The last argument turns the format's name into the test name suffix, which GoogleTest requires
// to be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Formats, ScriptedViewerTest,
                         ::testing::Values(ViewerCase{AdFormat::Interstitial, 3.0,
                                                      AdOverlay::Kind::Interstitial},
                                           ViewerCase{AdFormat::AppOpen, 1.5, AdOverlay::Kind::AppOpen}),
                         [](const auto& info) { return std::string(ToString(info.param.format)); });

// With the scripted viewer off, nothing closes an ad until the test does. The "broken" unit loads
// normally and fails only when it is shown.
class WindowModeTest : public SandboxTest {
protected:
    void SetUp() override {
        Configure(R"({"units": {"default": {"latency": 0}, "broken": {"showError":
                       {"code": 4, "message": "Mediation show error.", "domain": "sandbox.test"}}},
                      "viewer": {"enabled": false}})");
    }
};

TEST_F(WindowModeTest, OverlayStaysUntilClosedAndCountsOneClick) {
    auto ad = LoadNow(h, AdFormat::Interstitial, "u");
    ASSERT_NE(ad, nullptr);
    Trace t;
    t.Attach(*ad);
    ShowAd(*ad);
    h.Advance(30);
    auto overlay = Sandbox::Get().FullScreenOverlay();
    ASSERT_TRUE(overlay.has_value());
    EXPECT_NEAR(overlay->secondsShown, 30, 0.05);
    // Both clicks come before the next frame and must still produce a single "clicked" event.
    overlay->Click();
    overlay->Click();
    h.Frame();
    EXPECT_EQ(t.events, (Events{"opened", "impression", "paid", "clicked"}));
    overlay->Close();
    h.Frame();
    EXPECT_EQ(t.events.back(), "closed");
    // A stale overlay does nothing once its ad is gone.
    overlay->Close();
    h.Frame();
    // Four events before the close plus one "closed" make five; the second Close adds none.
    EXPECT_EQ(t.events.size(), 5u);
}

TEST_F(WindowModeTest, ShowFailuresRaiseFailedToShowWithTheirError) {
    auto first = LoadNow(h, AdFormat::Interstitial, "u");
    auto second = LoadNow(h, AdFormat::Interstitial, "u");
    auto broken = LoadNow(h, AdFormat::Interstitial, "broken");
    ASSERT_TRUE(first && second && broken);
    Trace t1, t2, tb;
    t1.Attach(*first);
    t2.Attach(*second);
    tb.Attach(*broken);

    ShowAd(*first);
    // The refusal must leave the first ad alone: its overlay is closed further down, and the
    // second ad records nothing but "failed".
    ShowAd(*second);  // another ad is up
    h.Frame();
    ASSERT_TRUE(t2.failed.has_value());
    EXPECT_EQ(t2.failed->GetCode(), 0);
    EXPECT_EQ(t2.events, (Events{"failed"}));

    // The screen has to be free before the first ad is shown again; otherwise the failure could be
    // code 0, another ad being up, instead of code 1, already shown.
    Sandbox::Get().FullScreenOverlay()->Close();
    h.Frame();
    ShowAd(*first);  // shown once already
    h.Frame();
    ASSERT_TRUE(t1.failed.has_value());
    EXPECT_EQ(t1.failed->GetCode(), 1);

    ShowAd(*broken);
    h.Frame();
    ASSERT_TRUE(tb.failed.has_value());
    EXPECT_EQ(tb.failed->GetCode(), 4);
    EXPECT_EQ(tb.failed->GetMessage(), "Mediation show error.");
    EXPECT_EQ(tb.events, (Events{"failed"}));
    EXPECT_FALSE(Sandbox::Get().FullScreenOverlay().has_value());
}

TEST_F(WindowModeTest, DestroyedAdRaisesNothingMore) {
    auto ad = LoadNow(h, AdFormat::Interstitial, "u");
    Trace t;
    t.Attach(*ad);
    ShowAd(*ad);
    // Destroyed before any frame has run, so even "opened" must not be delivered. The overlay is
    // expected to remain and is closed below to check that "closed" stays silent too.
    ad->Destroy();
    h.Frame();
    Sandbox::Get().FullScreenOverlay()->Close();
    h.Frame();
    EXPECT_TRUE(t.events.empty());
    EXPECT_FALSE(ad->CanShowAd());
}

TEST_F(WindowModeTest, NoAdShowsWhileTheAppIsPaused) {
    auto ad = LoadNow(h, AdFormat::AppOpen, "u");
    Trace t;
    t.Attach(*ad);
    engine::Application::SetPaused(true);
    ShowAd(*ad);
    // The app resumes before the frame that delivers the failure, so code 3 shows that the pause
    // is judged when ShowAd is called.
    engine::Application::SetPaused(false);
    h.Frame();
    ASSERT_TRUE(t.failed.has_value());
    EXPECT_EQ(t.failed->GetCode(), 3);
}

// ---- rewarded ----

class RewardedTest : public SandboxTest {
protected:
    std::shared_ptr<FullScreenAd> ad;
    Trace t;
    std::optional<Reward> reward;
    // rewardedAt stays at -1 until the reward callback runs; both times are real time since
    // startup.
    double shownAt = 0, rewardedAt = -1;

    // viewer is a complete JSON object pasted in as the value of "viewer", so it must include its
    // own braces.
    void ShowRewarded(const std::string& viewer) {
        Configure(R"({"units": {"default": {"latency": 0, "reward": {"type": "coins", "amount": 25}}},
                      "viewer": )" +
                  viewer + "}");
        ad = LoadNow(h, AdFormat::Rewarded, "r");
        ASSERT_NE(ad, nullptr);
        t.Attach(*ad);
        shownAt = engine::Time::realtimeSinceStartupAsDouble();
        ShowAd(*ad, [this](Reward r) {
            reward = r;
            rewardedAt = engine::Time::realtimeSinceStartupAsDouble();
        });
    }
};

// No rewardAfterSeconds is configured, so the default of five seconds applies. The steps land at
// 4.9 s (no reward, 0.1 s left), 5.1 s (rewarded and closable) and 6.1 s, past the viewer's close
// at 6 s.
TEST_F(RewardedTest, RewardComesOnlyAfterFiveSecondsOfViewing) {
    ShowRewarded(R"({"rewardedWatchToEnd": true, "rewardedSeconds": 6})");
    // The cast relies on ShowRewarded having loaded the Rewarded format.
    EXPECT_EQ(static_cast<RewardedAd&>(*ad).GetRewardItem(), (Reward{"coins", 25}));
    h.Advance(4.9);
    EXPECT_FALSE(reward.has_value());
    auto overlay = Sandbox::Get().FullScreenOverlay();
    ASSERT_TRUE(overlay.has_value());
    EXPECT_FALSE(overlay->closable);
    EXPECT_NEAR(overlay->secondsUntilClosable, 0.1, 0.01);

    h.Advance(0.2);
    ASSERT_TRUE(reward.has_value());
    EXPECT_EQ(*reward, (Reward{"coins", 25}));
    EXPECT_GE(rewardedAt - shownAt, 5.0);
    EXPECT_TRUE(Sandbox::Get().FullScreenOverlay()->closable);
    EXPECT_TRUE(Sandbox::Get().FullScreenOverlay()->rewardEarned);

    h.Advance(1.0);
    EXPECT_EQ(t.events.back(), "closed");
}

TEST_F(RewardedTest, ViewerThatQuitsEarlyGetsNoReward) {
    ShowRewarded(R"({"rewardedWatchToEnd": false, "rewardedQuitSeconds": 2})");
    h.Advance(2.1);
    EXPECT_EQ(t.events.back(), "closed");
    // Runs well past the five-second mark to show that the reward countdown does not go on after
    // the ad has closed.
    h.Advance(10);
    EXPECT_FALSE(reward.has_value());
}

TEST_F(RewardedTest, ClosingBeforeTheRewardTimeGrantsNothing) {
    ShowRewarded(R"({"enabled": false})");
    h.Advance(3);
    // Closed by hand at 3 s; the 5 s that follow pass the reward time with the ad already gone.
    Sandbox::Get().FullScreenOverlay()->Close();
    h.Advance(5);
    EXPECT_FALSE(reward.has_value());
    EXPECT_EQ(t.events.back(), "closed");
}

// ---- the platform pauses under a full-screen surface ----

class PauseProbe : public engine::Behaviour {
public:
    std::vector<bool> calls;
    void OnApplicationPause(bool paused) override { calls.push_back(paused); }
};

// show must return with the surface already up, because the test checks the overlay and the pause
// without running another frame.
struct CoverCase {
    const char* name;
    std::function<void()> show;  // puts the surface on screen; the scripted viewer closes it
};

TEST_F(SandboxTest, EveryFullScreenSurfacePausesTheAppUntilItsViewerClosesIt) {
    // Held outside the lambdas so that the banner or ad outlives the call that shows it and lasts
    // until its surface closes.
    std::unique_ptr<BannerView> banner;
    std::shared_ptr<FullScreenAd> ad;
    auto showFormat = [&](AdFormat format) {
        return [&, format] {
            // format is captured by value because it is a parameter of showFormat, which has
            // returned by the time this lambda runs; the test's own locals can be captured by
            // reference.
            ad = LoadNow(h, format, "u");
            ASSERT_NE(ad, nullptr);
            ShowAd(*ad);
        };
    };
    const CoverCase cases[] = {
        {"interstitial", showFormat(AdFormat::Interstitial)},
        {"rewarded", showFormat(AdFormat::Rewarded)},
        {"app open", showFormat(AdFormat::AppOpen)},
        {"banner content",
         [&] {
             banner = std::make_unique<BannerView>("b", AdSize::Banner, AdPosition::Top);
             banner->LoadAd(AdRequest{});
             // The banner becomes visible only once a frame has run after LoadAd; the click on it
             // then opens the full-screen content.
             h.Frame();
             ASSERT_EQ(Sandbox::Get().VisibleBanners().size(), 1u);
             Sandbox::Get().VisibleBanners()[0].Click();
         }},
        {"consent form",
         [&] {
             ConsentInformation::Update(ConsentRequestParameters{false}, {});
             // Lets the consent update, configured with zero latency, complete before the form is
             // requested.
             h.Frame();
             ConsentForm::LoadAndShowConsentFormIfRequired({});
         }},
        {"privacy options form",
         [&] {
             ConsentInformation::Update(ConsentRequestParameters{false}, {});
             h.Frame();
             ConsentForm::ShowPrivacyOptionsForm({});
         }},
    };
    for (const CoverCase& c : cases) {
        SCOPED_TRACE(c.name);
        h.Restart();
        // Every surface closes after 2 s, so one set of steps fits all cases: 1.5 s is still
        // covered and 2.5 s is closed. The reward time is cut to 1 s so that the rewarded ad
        // passes it before its viewer closes it.
        Configure(R"({"units": {"default": {"latency": 0}},
                      "consent": {"required": true, "privacyOptionsRequired": true, "updateLatency": 0},
                      "rewardAfterSeconds": 1,
                      "viewer": {"interstitialSeconds": 2, "appOpenSeconds": 2, "rewardedSeconds": 2,
                                 "bannerContentSeconds": 2, "formSeconds": 2}})");
        auto* probe = engine::SceneObject::Create("Probe")->AddComponent<PauseProbe>();
        h.Frame();
        c.show();
        ASSERT_TRUE(Sandbox::Get().FullScreenOverlay().has_value());
        EXPECT_TRUE(engine::Application::isPaused(engine::Application::PauseCause::FullScreen));
        // The probe has been told already, with no frame since show: the pause takes effect inside
        // the call.
        EXPECT_EQ(probe->calls, (std::vector<bool>{true}));
        const float gameTime = engine::Time::time();
        // The overlay still closes on time although game time is frozen, so its countdown cannot
        // depend on the game clock.
        h.Advance(1.5);
        EXPECT_FLOAT_EQ(engine::Time::time(), gameTime) << "the game clock stands still under it";
        h.Advance(1.0);
        EXPECT_FALSE(Sandbox::Get().FullScreenOverlay().has_value());
        EXPECT_FALSE(engine::Application::isPaused());
        EXPECT_EQ(probe->calls, (std::vector<bool>{true, false}));
        h.Advance(0.5);
        EXPECT_GT(engine::Time::time(), gameTime);
        // Released before the next pass restarts the harness, so neither object is carried into a
        // run it was not created in.
        banner.reset();
        ad.reset();
    }
}

TEST_F(SandboxTest, AResumeWaitsForBothTheWindowAndTheAdToBeBack) {
    Configure(R"({"units": {"default": {"latency": 0}}, "viewer": {"interstitialSeconds": 2}})");
    auto* probe = engine::SceneObject::Create("Probe")->AddComponent<PauseProbe>();
    auto ad = LoadNow(h, AdFormat::Interstitial, "u");
    ShowAd(*ad);
    // A second reason to pause while the ad already holds one. The probe must not hear of it,
    // which is why its record ends as one true and one false.
    engine::Application::SetPaused(true);  // the window loses focus under the ad
    // The ad's viewer closes it at 2 s even with the window in the background, leaving the window
    // as the only reason for the pause.
    h.Advance(2.5);
    EXPECT_FALSE(Sandbox::Get().FullScreenOverlay().has_value());
    EXPECT_TRUE(engine::Application::isPaused()) << "still in the background";
    engine::Application::SetPaused(false);
    EXPECT_FALSE(engine::Application::isPaused());
    EXPECT_EQ(probe->calls, (std::vector<bool>{true, false}));
}

}  // namespace
}  // namespace primary_ads::test

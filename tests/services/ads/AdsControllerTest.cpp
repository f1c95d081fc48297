#include <gtest/gtest.h>

#include <fstream>

#include "platform/app_services.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Screen.h"
#include "services/ads/AdmobOpenAppAd.h"
#include "services/ads/AdsController.h"
#include "services/ads/networks/AdmobAdsNetwork.h"
#include "services/remote/RemoteConfigManager.h"
#include "services/runtime/MemoryAdvisor.h"
#include "tests/services/ads/AdsTestSupport.h"
#include "tests/support/StoreFiles.h"

using ads_test::AdvanceUntil;
using Tarnwick::Ads::AdsController;
using Net = AdsController::AdNetworkType;

namespace {

// Leaves the choice of network open; the refusal test passes AppLovin in its place to shut out the
// primary one.
constexpr auto kAll = Net::ShowAllAvailableNetworks;

class AdsControllerTest : public ::testing::Test {
protected:
    engine::testing::Harness h;

    void SetUp() override {
        ads_test::SetCountry("in");
        ads_test::ServeBuiltInDefaults();
        ads_test::ConfigureSandbox(R"({"initialization": {"latency": 0.1},
            "consent": {"required": false, "updateLatency": 0},
            "viewer": {"interstitialSeconds": 2},
            "units": {"default": {"latency": 0.5}}})");
    }

    // The launch screens' app-open component, under which the launch ad shows.
    static void LaunchScreen() {
        engine::SceneObject::Create("OpenApp")->AddComponent<Tarnwick::Ads::AdNetworks::AdmobOpenAppAd>();
    }
    // Starts the controller on the launch screen and waits until the remote configuration was
    // taken in and the first interstitial is loaded.
    AdsController& StartReady() {
        LaunchScreen();
        AdsController* ads = AdsController::Instance();
        EXPECT_TRUE(AdvanceUntil(
            h, [&] { return ads->isOnRemoteConfigLoaded(); }, 60));
        EXPECT_TRUE(AdvanceUntil(
            h, [&] { return ads->IsInterstitialReady(false, kAll); }, 30));
        // The launch app-open ad shows itself as soon as it loads; let the viewer close it and
        // the interstitial delay it restarted run out.
        h.Advance(0.5);
        EXPECT_TRUE(AdvanceUntil(
            h, [] { return !primary_ads::Sandbox::Get().FullScreenOverlay(); }, 10));
        h.Advance(3.5);
        EXPECT_TRUE(AdvanceUntil(
            h, [&] { return ads->GetLastInterstitialShownTIme() < Now(); }, 30));
        return *ads;
    }
    float Now() const { return engine::Time::realtimeSinceStartup(); }
    void TearDown() override {
        if (!HasFailure()) return;
        for (auto& l : h.Logs()) std::fprintf(stderr, "  log: %s\n", l.text.c_str());
    }
};

TEST_F(AdsControllerTest, DelayDependsOnStoredImpressions) {
    // The two values sit on either side of the step: 7 stored impressions give a 10 s delay, 8
    // give 45 s.
    for (int stored : {7, 8}) {
        engine::testing::Harness fresh;
        SetUp();
        // Written before Instance() so that the controller finds the count when it starts.
        engine::Settings::SetInt("totalAdImp", stored);
        AdsController* ads = AdsController::Instance();
        ASSERT_TRUE(AdvanceUntil(
            fresh, [&] { return ads->isOnRemoteConfigLoaded(); }, 60));
        EXPECT_EQ(ads->InterstitialAdsTime(), stored == 7 ? 10.0f : 45.0f) << stored << " impressions";
    }
}

// The ad that shows itself at launch is an app-open attempt like any other: under it the other
// ad surfaces hide and the display mark stands, and its close restarts the interstitial delay.
TEST_F(AdsControllerTest, TheLaunchAppOpenAdRunsInTheBracketAndRestartsTheInterstitialDelay) {
    LaunchScreen();
    AdsController* ads = AdsController::Instance();
    std::vector<bool> heard;
    AdsController::AddTempAdListener(
        AdsController::TempShowHideScreensOtherAds([&](bool v) { heard.push_back(v); }));
    ASSERT_TRUE(AdvanceUntil(
        h, [] { return primary_ads::Sandbox::Get().FullScreenOverlay().has_value(); }, 60));
    ASSERT_EQ(primary_ads::Sandbox::Get().FullScreenOverlay()->kind, primary_ads::AdOverlay::Kind::AppOpen);
    h.Frame();
    EXPECT_TRUE(ads->WasDisplayingAd());
    EXPECT_FALSE(ads->doesNotOtherAd());
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));
    ASSERT_TRUE(AdvanceUntil(
        h, [] { return !primary_ads::Sandbox::Get().FullScreenOverlay(); }, 10));
    h.Frame();
    EXPECT_NEAR(ads->GetLastInterstitialShownTIme(), Now() + ads->InterstitialAdsTime(), 0.2f);
    int failed = 0;
    ads->ShowInterstitial([&](AdsResult r) { failed += r == AdsResult::Failed; }, true, kAll, kAll);
    EXPECT_EQ(failed, 1) << "inside the delay the launch ad restarted";
    EXPECT_TRUE(AdvanceUntil(
        h, [&] { return heard.size() == 3 && heard.back(); }, 5));
}

TEST_F(AdsControllerTest, FirstInterstitialShowsAtOnceAndTheDelayCountsFromTheClose) {
    AdsController& ads = StartReady();
    std::vector<AdsResult> results;
    ads.ShowInterstitial([&](AdsResult r) { results.push_back(r); }, true, kAll, kAll);
    EXPECT_TRUE(results.empty());  // not refused
    ASSERT_TRUE(AdvanceUntil(
        h, [&] { return !results.empty(); }, 10));
    EXPECT_EQ(results.back(), AdsResult::Finished);
    float closedAt = Now();
    // Despite its name, the value lies ahead: it is the close time plus the delay. An ad closed at
    // 20 s gives about 30 s.
    EXPECT_NEAR(ads.GetLastInterstitialShownTIme(), closedAt + 10.0f, 0.2f);
    EXPECT_EQ(ads.totalImpressions(), 1);

    // Inside the delay: refused before the call returns, and no load is started by it.
    ASSERT_TRUE(AdvanceUntil(
        h, [&] { return ads.IsInterstitialReady(false, kAll); }, 10));
    results.clear();
    ads.ShowInterstitial([&](AdsResult r) { results.push_back(r); }, true, kAll, kAll);
    // An interstitial is loaded by now, so this single Failed comes from the delay and not from a
    // lack of ads.
    EXPECT_EQ(results, std::vector<AdsResult>{AdsResult::Failed});
    // Moves to 10.2 s after the close, just past the 10 s delay. The time already spent waiting
    // for the reload is taken off.
    h.Advance(closedAt + 10.2 - Now());
    results.clear();
    ads.ShowInterstitial([&](AdsResult r) { results.push_back(r); }, true, kAll, kAll);
    EXPECT_TRUE(results.empty());
}

TEST_F(AdsControllerTest, NothingLoadedFailsAndStartsOneLoadOnly) {
    // Replaces the fixture's settings before the controller exists. A 20 s load stays pending
    // through both requests.
    ads_test::ConfigureSandbox(R"({"initialization": {"latency": 0.1},
        "consent": {"required": false, "updateLatency": 0},
        "units": {"default": {"latency": 20}}})");
    AdsController* ads = AdsController::Instance();
    ASSERT_TRUE(AdvanceUntil(
        h, [&] { return ads->isOnRemoteConfigLoaded() && ads->objAdmob()->IsInitialized(); }, 60));
    auto* admob = dynamic_cast<Tarnwick::Ads::AdNetworks::AdmobAdsNetwork*>(ads->objAdmob());
    ASSERT_NE(admob, nullptr);
    h.Advance(0.5);
    int failures = 0;
    ads->ShowInterstitial([&](AdsResult r) { failures += r == AdsResult::Failed; }, true, kAll, kAll);
    EXPECT_EQ(failures, 1);
    EXPECT_TRUE(admob->isLoadingInterstitial);
    h.ClearLogs();
    h.Advance(1.0);
    ads->ShowInterstitial([&](AdsResult r) { failures += r == AdsResult::Failed; }, true, kAll, kAll);
    EXPECT_EQ(failures, 2);
    EXPECT_TRUE(admob->isLoadingInterstitial);  // the pending load, not a second one
}

TEST_F(AdsControllerTest, RefusalsAnswerFailedBeforeReturning) {
    AdsController& ads = StartReady();
    int failed = 0;
    // Counts only Failed. No frame runs between a request and its check, so the count proves that
    // the answer came inside the call.
    auto cb = [&](AdsResult r) { failed += r == AdsResult::Failed; };
    ads.ShowInterstitial(cb, false, Net::AppLovin, kAll);  // the primary network may not serve
    EXPECT_EQ(failed, 1);
    // The rewarded ad has to be ready before ads are switched off, or the last check could not
    // tell a switch from an unfinished load.
    ASSERT_TRUE(AdvanceUntil(
        h, [&] { return ads.IsRewardReady(false); }, 10));
    ads.MakeAdsFree();
    ads.ShowInterstitial(cb, false, kAll, kAll);
    EXPECT_EQ(failed, 2);
    EXPECT_TRUE(ads.IsRewardReady(false));  // rewarded ads do not look at the switch
}

TEST_F(AdsControllerTest, ExtraInterstitialSwitchAndSilentPacingRefusal) {
    engine::testing::Harness fresh;
    SetUp();
    // Remote values: ExtraIntersti 2 makes every extra request fail; a long delay for the pacing case.
    std::string doc = fresh.dataDir() + "/remote.json";
    FILE* f = std::fopen(doc.c_str(), "w");
    std::fputs(R"({"ExtraIntersti": "2", "IntAdTimes": "88,88"})", f);
    std::fclose(f);
    app_services::RemoteConfig::SetConfigUrl("file://" + doc);
    LaunchScreen();
    AdsController* ads = AdsController::Instance();
    ASSERT_TRUE(AdvanceUntil(
        fresh, [&] { return ads->IsInterstitialReady(false, kAll); }, 60));
    fresh.Advance(0.5);
    ASSERT_TRUE(AdvanceUntil(
        fresh, [] { return !primary_ads::Sandbox::Get().FullScreenOverlay(); }, 10));
    fresh.Advance(3.5);
    // The launch ad's close set the next time about 88 s ahead; an extra request while that
    // time / 3 lies ahead returns without any result.
    ASSERT_GT(ads->GetLastInterstitialShownTIme() / 3, Now());
    int any = 0;
    ads->ShowExtraInterstitial([&](AdsResult) { ++any; });
    EXPECT_EQ(any, 0);

    // Once now passes a third of it, switch value 2 makes the request fail, starting no load.
    ASSERT_TRUE(AdvanceUntil(
        fresh, [&] { return ads->GetLastInterstitialShownTIme() / 3 < Now(); }, 60));
    auto* admob = dynamic_cast<Tarnwick::Ads::AdNetworks::AdmobAdsNetwork*>(ads->objAdmob());
    int failed = 0;
    ads->ShowExtraInterstitial([&](AdsResult r) {
        ++any;
        failed += r == AdsResult::Failed;
    });
    EXPECT_EQ(failed, 1);
    EXPECT_FALSE(admob->isLoadingInterstitial);
    app_services::RemoteConfig::SetConfigUrl("");
}

TEST_F(AdsControllerTest, BannerShowsAfterOneSecondAndRenewsEveryFiftySeconds) {
    AdsController& ads = StartReady();
    ASSERT_TRUE(AdvanceUntil(
        h, [&] { return ads.objAdmob()->IsBannerLoaded(); }, 10));
    // Withdrawn within a second: the network is never asked.
    ads.ShowBanner(true);
    // Together with the next wait, 1.6 s pass since the request, more than the one second a banner
    // needs, so a withdrawal that failed to cancel would show up here.
    h.Advance(0.6);
    ads.ShowBanner(false);
    h.Advance(1.0);
    EXPECT_FALSE(ads.bannerToggled());

    ads.ShowBanner(true);
    float requested = Now();
    h.Advance(0.5);
    ads.ShowBanner(true);  // keeps the first request time
    ASSERT_TRUE(AdvanceUntil(
        h, [&] { return ads.bannerToggled(); }, 3));
    EXPECT_GT(Now() - requested, 1.0f);
    // If the repeated request restarted the wait, the banner would come at about 1.5 s and break
    // this limit.
    EXPECT_LT(Now() - requested, 1.1f);
    EXPECT_TRUE(ads.objAdmob()->IsBannerShowing());

    // Renewal: hidden about 50 s later for about 2.1 s, then shown again.
    float shownAt = Now();
    ASSERT_TRUE(AdvanceUntil(
        h, [&] { return !ads.bannerToggled(); }, 60));
    EXPECT_NEAR(Now() - shownAt, 50.0f, 0.2f);
    EXPECT_FALSE(ads.objAdmob()->IsBannerShowing());
    float hiddenAt = Now();
    ASSERT_TRUE(AdvanceUntil(
        h, [&] { return ads.bannerToggled(); }, 5));
    EXPECT_NEAR(Now() - hiddenAt, 2.1f, 0.15f);
}

TEST_F(AdsControllerTest, BannerSizeOnTheScreensGiven) {
    struct Case {
        int w, h;
        float dpi, size;
    };
    // The first two cases differ only in density: at 1920x1080, 440 dpi gives 118.25 and 240 dpi
    // gives 135.
    for (Case c :
         {Case{1920, 1080, 440, 118.25f}, Case{1920, 1080, 240, 135.0f}, Case{1280, 720, 320, 129.0f}}) {
        engine::testing::Harness fresh;
        SetUp();
        engine::Screen::SetResolution(c.w, c.h);
        engine::Screen::SetDpi(c.dpi);
        AdsController* ads = AdsController::Instance();
        ads->UpdateBannerSize();
        EXPECT_NEAR(ads->bannerSize(), c.size, 0.01f) << c.w << "x" << c.h << " at " << c.dpi;
    }
}

TEST_F(AdsControllerTest, StretchedPanelShrinksByTheBannerAndStripFollowsIt) {
    engine::Screen::SetResolution(1920, 1080);
    engine::Screen::SetDpi(240);
    AdsController* ads = AdsController::Instance();
    auto* canvasObj = engine::SceneObject::Create("Canvas");
    canvasObj->AddComponent<engine::RectTransform>();
    canvasObj->AddComponent<engine::Canvas>();
    auto* panel = engine::RectTransform::Create("Panel", canvasObj->transform());
    panel->Stretch();
    auto* strip = engine::RectTransform::Create("Strip", canvasObj->transform());
    strip->SetAnchors({0, 1}, {1, 1});
    ads->AddMainPanel(panel, 10, true);
    ads->AddMainPanel(panel, 10, true);  // the same panel twice keeps one container
    ads->AddBannerPanel(strip);
    EXPECT_FLOAT_EQ(panel->sizeDelta().y, -(135.0f + 10.0f));
    EXPECT_FLOAT_EQ(panel->anchoredPosition().y, -(135.0f + 10.0f) * 0.5f);
    // No banner on screen: the dark strip takes no height (it follows the banner shown).
    EXPECT_FLOAT_EQ(strip->sizeDelta().y, 0.0f);
    EXPECT_TRUE(strip->gameObject()->activeSelf());
    ads->MakeAdsFree();
    EXPECT_FLOAT_EQ(panel->sizeDelta().y, -10.0f);
    EXPECT_FALSE(strip->gameObject()->activeSelf());
}

// Remote thresholds under which this device is critical hold back the launch app-open ad: the
// advisor classifies with them before the controller starts the networks on the same values.
TEST_F(AdsControllerTest, NoLaunchAdUnderCriticalRemoteThresholds) {
    const std::string doc = engine::Application::persistentDataPath() + "/critical.json";
    std::ofstream(doc) << R"({"MemAdvisorMB": "0.1,4000,0.12,5000"})";  // 2048 MB available
    app_services::RemoteConfig::SetConfigUrl("file://" + doc);
    LaunchScreen();
    AdsController* ads = AdsController::Instance();
    ASSERT_TRUE(AdvanceUntil(
        h, [&] { return ads->isOnRemoteConfigLoaded(); }, 60));
    EXPECT_EQ(Tarnwick::Quality::MemoryAdvisor::Instance()->GetMemoryState(false),
              Tarnwick::Quality::MemoryAdvisor::MemoryState::Critical);
    EXPECT_FALSE(AdvanceUntil(
        h, [] { return primary_ads::Sandbox::Get().FullScreenOverlay().has_value(); }, 20));
    app_services::RemoteConfig::SetConfigUrl("");
}

// A rewarded request 0.08 s after an interstitial was granted (before that one is on screen)
// could never show: it is refused with a result the caller hears, and the next one after the
// interstitial shows.
TEST_F(AdsControllerTest, ARewardedRequestWhileAnotherAdIsUnderWayIsRefusedWithFailed) {
    AdsController& ads = StartReady();
    ASSERT_TRUE(AdvanceUntil(
        h, [&] { return ads.IsRewardReady(false); }, 30));
    bool interstitialDone = false;
    ads.ShowInterstitial([&](AdsResult) { interstitialDone = true; }, false, kAll, kAll);
    h.Advance(0.08);
    std::vector<AdsResult> rewarded;
    ads.ShowRewardAd([&](AdsResult r) { rewarded.push_back(r); }, false);
    EXPECT_EQ(rewarded, std::vector<AdsResult>{AdsResult::Failed});
    ASSERT_TRUE(AdvanceUntil(
        h, [&] { return interstitialDone; }, 10));
    rewarded.clear();
    ads.ShowRewardAd([&](AdsResult r) { rewarded.push_back(r); }, false);
    ASSERT_TRUE(AdvanceUntil(
        h, [] { return primary_ads::Sandbox::Get().FullScreenOverlay().has_value(); }, 2));
    EXPECT_EQ(primary_ads::Sandbox::Get().FullScreenOverlay()->kind, primary_ads::AdOverlay::Kind::Rewarded);
    EXPECT_TRUE(rewarded.empty());
}

// The ads switch is on the disk when it returns: another reader of the store file sees it.
TEST_F(AdsControllerTest, TheAdsSwitchIsOnTheDiskWhenItReturns) {
    auto stored = [] { return rickshaw_test::OnDisk(engine::Settings::FilePath(), "RemoveAds"); };
    AdsController* ads = AdsController::Instance();
    h.Frame();
    ads->MakeAdsFree();
    EXPECT_EQ(stored(), "1");
    ads->MakeAdsNoFree();
    EXPECT_EQ(stored(), "0");
}

TEST_F(AdsControllerTest, MakeAdsFreePersistsAcrossARestart) {
    AdsController::Instance()->MakeAdsFree();
    EXPECT_FALSE(AdsController::Instance()->AdsEnabled());
    h.Restart();
    // Instance() is asked again after a restart, and the earlier pointer is not reused.
    AdsController* ads = AdsController::Instance();
    EXPECT_FALSE(ads->AdsEnabled());
    ads->MakeAdsNoFree();
    h.Restart();
    EXPECT_TRUE(AdsController::Instance()->AdsEnabled());
}

TEST_F(AdsControllerTest, TempListenersHearTheFullScreenBracket) {
    AdsController& ads = StartReady();
    std::vector<bool> heard;
    AdsController::AddTempAdListener(
        AdsController::TempShowHideScreensOtherAds([&](bool v) { heard.push_back(v); }));
    // A listener is told the current state while it is being added; true means no full-screen ad
    // is in the way.
    EXPECT_EQ(heard, std::vector<bool>{true});
    AdsController::AddTempAdListener(AdsController::TempShowHideScreensOtherAds());  // empty: ignored
    bool done = false;
    ads.ShowInterstitial([&](AdsResult) { done = true; }, true, kAll, kAll);
    // The false arrives inside ShowInterstitial, before any frame runs.
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));
    ASSERT_TRUE(AdvanceUntil(
        h, [&] { return done; }, 10));
    float closed = Now();
    ASSERT_TRUE(AdvanceUntil(
        h, [&] { return heard.size() == 3; }, 5));
    // Measured from the result callback, which comes at the close; the surfaces return 2.3 s
    // later.
    EXPECT_NEAR(Now() - closed, 2.3f, 0.1f);
    EXPECT_TRUE(heard.back());
}

}  // namespace

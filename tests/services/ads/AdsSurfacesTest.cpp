// The other ad surfaces (top banner, rectangle banner, promotion tiles) and the "ad on screen"
// mark, however a full-screen ad or a banner's content ends; remote values that come after the
// networks started on the built-in parameters.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/app_services.h"
#include "services/ads/AdsController.h"
#include "services/ads/networks/AdmobAdsNetwork.h"
#include "services/runtime/MemoryAdvisor.h"
#include "tests/services/ads/AdsTestSupport.h"

using ads_test::AdvanceUntil;
using Tarnwick::Ads::AdsController;
using Tarnwick::Ads::AdNetworks::AdmobAdsNetwork;
using Net = AdsController::AdNetworkType;

namespace {

constexpr auto kAll = Net::ShowAllAvailableNetworks;

std::string Sandbox(const std::string& viewer, const std::string& unit = "") {
    return R"({"initialization": {"latency": 0.1}, "consent": {"required": false, "updateLatency": 0},
        "viewer": {"interstitialSeconds": 2, "appOpenSeconds": 1)" +
           (viewer.empty() ? "" : ", " + viewer) + R"(}, "units": {"default": {"latency": 0.3)" +
           (unit.empty() ? "" : ", " + unit) + "}}}";
}

class AdsSurfacesTest : public ::testing::Test {
protected:
    engine::testing::Harness h;
    std::vector<bool> heard;  // what the other surfaces were told

    // The controller with its networks up and the start-up app-open ad gone; a listener
    // stands in for the other surfaces.
    AdsController& Start(const std::string& sandbox) {
        ads_test::SetCountry("in");
        ads_test::ConfigureSandbox(sandbox);
        AdsController* ads = AdsController::Instance();
        EXPECT_TRUE(AdvanceUntil(
            h, [&] { return ads->isOnRemoteConfigLoaded() && ads->objAdmob()->IsInitialized(); }, 60));
        h.Advance(2);  // the formats start loading; the app-open ad shows itself when it loads
        EXPECT_TRUE(AdvanceUntil(
            h, [] { return !primary_ads::Sandbox::Get().FullScreenOverlay(); }, 10));
        h.Advance(4);
        AdsController::AddTempAdListener(
            AdsController::TempShowHideScreensOtherAds([this](bool v) { heard.push_back(v); }));
        return *ads;
    }
    std::vector<primary_ads::AdOverlay> Banners() { return primary_ads::Sandbox::Get().VisibleBanners(); }
    void TearDown() override {
        if (!HasFailure()) return;
        for (auto& l : h.Logs()) std::fprintf(stderr, "  log: %s\n", l.text.c_str());
    }
};

TEST_F(AdsSurfacesTest, BannerIsOnScreenOnlyWhileARequestStands) {
    AdsController& ads = Start(Sandbox(""));
    ASSERT_TRUE(AdvanceUntil(
        h, [&] { return ads.objAdmob()->IsBannerLoaded(); }, 10));
    h.Advance(1);
    EXPECT_TRUE(Banners().empty()) << "loaded with no request standing";
    ads.ShowBanner(false);  // a withdrawal with nothing requested leaves nothing on screen
    h.Frame();
    EXPECT_TRUE(Banners().empty());

    ads.ShowBanner(true);
    h.Advance(1.2);
    ASSERT_EQ(Banners().size(), 1u);
    ads.ShowBanner(false);
    h.Frame();
    EXPECT_TRUE(Banners().empty()) << "withdrawn";

    // A screen that withdraws the banner while the controller's own gap after a full-screen ad
    // runs (the next screen loading as the ad closes) keeps it withdrawn.
    ads.ShowBanner(true);
    h.Advance(1.2);
    ASSERT_EQ(Banners().size(), 1u);
    bool closed = false;
    ads.ShowInterstitial([&](AdsResult) { closed = true; }, false, kAll, kAll);
    ASSERT_TRUE(AdvanceUntil(
        h, [&] { return closed; }, 10));
    h.Advance(0.5);
    ads.ShowBanner(false);
    h.Advance(5);
    EXPECT_FALSE(ads.bannerRequested());
    EXPECT_TRUE(Banners().empty()) << "requested again behind the screen's back";
}

TEST_F(AdsSurfacesTest, TappedBannerClearsTheMarkWhenItsContentCloses) {
    AdsController& ads = Start(Sandbox(R"("clickBannersAfter": 1, "bannerContentSeconds": 2)"));
    ASSERT_TRUE(AdvanceUntil(
        h, [&] { return ads.objAdmob()->IsBannerLoaded(); }, 10));
    ASSERT_FALSE(ads.WasDisplayingAd());
    ads.ShowBanner(true);
    ASSERT_TRUE(AdvanceUntil(
        h, [&] { return ads.WasDisplayingAd(); }, 5))
        << "the viewer opens the banner";
    ASSERT_TRUE(AdvanceUntil(
        h, [] { return !primary_ads::Sandbox::Get().FullScreenOverlay(); }, 5));
    float closed = engine::Time::realtimeSinceStartup();
    ASSERT_TRUE(AdvanceUntil(
        h, [&] { return !ads.WasDisplayingAd(); }, 6));
    EXPECT_NEAR(engine::Time::realtimeSinceStartup() - closed, 3.0f, 0.2f);
}

// Each way a full-screen attempt can end: the surfaces are told to come back 2.3 s after the
// end and the mark clears 3 s after it; the caller hears at most one result.
TEST_F(AdsSurfacesTest, EveryEndOfAFullScreenAttemptRestoresTheSurfaces) {
    struct Case {
        const char* name;
        std::string sandbox;
        std::function<void(AdsController&, std::vector<AdsResult>&)> attempt;
        std::vector<AdsResult> callerHears;
    };
    auto reward = [](AdsController& ads, std::vector<AdsResult>& out) {
        ads.ShowRewardAd([&out](AdsResult r) { out.push_back(r); }, false);
    };
    auto interstitial = [](AdsController& ads, std::vector<AdsResult>& out) {
        ads.ShowInterstitial([&out](AdsResult r) { out.push_back(r); }, false, kAll, kAll);
    };
    // The start-up app-open ad is gone, so the network refuses the next one.
    auto appOpen = [](AdsController& ads, std::vector<AdsResult>&) { ads.ShowAppOpen(); };
    const std::string showError = R"("showError": {"code": 0, "message": "Busy", "domain": "sandbox"})";
    const Case cases[] = {
        {"rewarded closed before its reward",
         Sandbox(R"("rewardedWatchToEnd": false, "rewardedQuitSeconds": 2)"),
         reward,
         {}},
        {"rewarded watched to the end", Sandbox(""), reward, {AdsResult::Finished}},
        {"interstitial that fails to show", Sandbox("", showError), interstitial, {AdsResult::Failed}},
        {"app-open the network refuses", Sandbox(""), appOpen, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::testing::Harness fresh;
        heard.clear();
        AdsController& ads = Start(c.sandbox);
        ASSERT_TRUE(AdvanceUntil(
            fresh, [&] { return ads.IsRewardReady(false) && ads.IsInterstitialReady(false, kAll); }, 20));
        std::vector<AdsResult> results;
        c.attempt(ads, results);
        ASSERT_TRUE(AdvanceUntil(
            fresh, [&] { return ads.WasDisplayingAd(); }, 2));
        fresh.Advance(12);  // any ad of these is over by now, and the delays after it too
        EXPECT_FALSE(ads.WasDisplayingAd());
        EXPECT_TRUE(ads.doesNotOtherAd());
        ASSERT_FALSE(heard.empty());
        EXPECT_TRUE(heard.back()) << "the surfaces were told to come back";
        EXPECT_EQ(results, c.callerHears);
    }
}

TEST_F(AdsSurfacesTest, RefusedAppOpenUnderMemoryPressureClearsTheMark) {
    AdsController& ads = Start(Sandbox(""));
    android::DeviceProfile p = android::DeviceProfile::Current();
    p.availableMemoryMB = 130;  // approaching the limit with the default thresholds
    android::DeviceProfile::Set(p);
    ads.LoadRewarded(kAll);  // takes a fresh memory reading
    ads.ShowAppOpen();
    EXPECT_TRUE(ads.WasDisplayingAd());
    h.Advance(3.2);
    EXPECT_FALSE(ads.WasDisplayingAd());
    EXPECT_FALSE(primary_ads::Sandbox::Get().FullScreenOverlay().has_value());
}

// An offline start: no remote values within 60 s, so the networks start on the built-in
// parameters; the document that arrives later still counts, without a second start.
TEST_F(AdsSurfacesTest, RemoteValuesAfterTheOfflineStartApplyAtRunTime) {
    ads_test::SetCountry("in");
    ads_test::ConfigureSandbox(Sandbox(""));
    const std::string doc = h.dataDir() + "/late-remote.json";
    app_services::RemoteConfig::SetConfigUrl("file://" + doc);  // not there yet: every fetch fails
    AdsController* ads = AdsController::Instance();
    ASSERT_TRUE(AdvanceUntil(
        h, [&] { return ads->isOnRemoteConfigLoaded(); }, 70, 0.1));
    EXPECT_GT(engine::Time::realtimeSinceStartup(), 59.0f);
    auto* admob = dynamic_cast<AdmobAdsNetwork*>(ads->objAdmob());
    ASSERT_NE(admob, nullptr);
    ASSERT_TRUE(AdvanceUntil(
        h, [&] { return ads->IsInterstitialReady(false, kAll); }, 10));
    EXPECT_EQ(ads->InterstitialAdsTime(), 10.0f);

    FILE* f = std::fopen(doc.c_str(), "w");
    std::fputs(R"({"ExtraIntersti": "-1", "ExtraBanners": "-1", "IntAdTimes": "25,25", "RewardAdsTime": "7",
                   "AdmobInterstitialIdHf": "ca-app-pub-late/hf"})",
               f);
    std::fclose(f);
    ASSERT_TRUE(AdvanceUntil(
        h, [&] { return ads->InterstitialAdsTime() == 25.0f; }, 90, 0.1));
    EXPECT_EQ(ads->objAdmob(), admob) << "the networks are not started twice";
    EXPECT_FLOAT_EQ(ads->RewardAdsTime(), 7.0f);
    EXPECT_FALSE(ads->showExtraBanner());
    int heardExtra = 0;
    ads->ShowExtraInterstitial([&](AdsResult) { ++heardExtra; });  // switched off: silent refusal
    EXPECT_EQ(heardExtra, 0);
    EXPECT_FALSE(primary_ads::Sandbox::Get().FullScreenOverlay().has_value());

    // The loaded interstitial came from the old unit; the next load asks the new one.
    std::vector<AdsResult> results;
    ads->ShowInterstitial([&](AdsResult r) { results.push_back(r); }, false, kAll, kAll);
    ASSERT_TRUE(AdvanceUntil(
        h, [&] { return !results.empty(); }, 10));
    ASSERT_TRUE(AdvanceUntil(
        h, [&] { return ads->IsInterstitialReady(false, kAll); }, 10));
    results.clear();
    ads->ShowInterstitial([&](AdsResult r) { results.push_back(r); }, false, kAll, kAll);
    ASSERT_TRUE(AdvanceUntil(
        h, [] { return primary_ads::Sandbox::Get().FullScreenOverlay().has_value(); }, 2));
    EXPECT_EQ(primary_ads::Sandbox::Get().FullScreenOverlay()->adUnitId, "ca-app-pub-late/hf");
    app_services::RemoteConfig::SetConfigUrl("");
}

}  // namespace

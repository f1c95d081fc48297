/*
 * Runs the AdMob adapter against the sandbox SDK in simulated time and checks tier choice, show
 * results, rewards, banners and callback threads. Each test first sets the country and the sandbox
 * configuration, then builds an adapter, and pumps the harness until initialization ends before it
 * loads or shows an ad. Time passes only when a test advances the harness, so a check made right
 * after a call sees just what that call did synchronously.
 */
#include <gtest/gtest.h>

#include <thread>

#include "services/ads/networks/AdmobAdsNetwork.h"
#include "services/core/IdsAndConstants.h"
#include "tests/services/ads/AdsTestSupport.h"

using namespace Tarnwick::Ads::AdNetworks;
using ads_test::AdvanceUntil;

namespace {

// Units "hf", "mf", "plain", "special" and "reward-*"; each test says which ones fail.
std::string SandboxWith(const std::string& failing) {
    std::string units;
    for (const char* u : {"hf", "mf", "plain", "special", "reward-hf", "reward-mf", "reward-plain"}) {
        // The brackets make the match exact: "[plain]" is not found inside "[reward-plain]", so a
        // tier can fail while the reward unit of similar name still fills. "[hf][mf]" gives those
        // two "never" and the other five "always".
        bool fails = failing.find(std::string("[") + u + "]") != std::string::npos;
        if (!units.empty()) units += ",";
        units += std::string("\"") + u + "\": {\"fill\": \"" + (fails ? "never" : "always") +
                 "\", \"latency\": 0.5}";
    }
    // The raw string leaves two braces open, "units" and the root object, which the final "}}"
    // closes.
    return R"({"initialization": {"latency": 0.1}, "consent": {"required": false, "updateLatency": 0},
              "units": {)" +
           units + "}}";
}

class AdmobAdsNetworkTest : public ::testing::Test {
protected:
    engine::testing::Harness h;

    std::unique_ptr<AdmobAdsNetwork> Make(bool hfFirst, std::vector<int32_t> special = {},
                                          std::string specialId = "") {
        auto a = std::make_unique<AdmobAdsNetwork>("plain", specialId, "banner", "reward-plain", "hf",
                                                   "banner-hf", "reward-hf", "mf", "banner-mf", "reward-mf",
                                                   "rect", "", hfFirst, special, false, false, nullptr);
        AdmobAdsNetwork* raw = a.get();
        // A timeout here is recorded as a failure but does not stop the test, so the caller still
        // gets an adapter.
        EXPECT_TRUE(AdvanceUntil(h, [raw] { return raw->IsInitialized(); }));
        return a;
    }
    // Loads and waits until the adapter holds an ad or has no request in flight.
    void LoadAndSettle(AdmobAdsNetwork& a) {
        // The wait depends on LoadInterstitial raising the flag before it returns. The result of
        // the wait is ignored, so callers must check for themselves whether an ad was loaded.
        a.LoadInterstitial();
        AdvanceUntil(h, [&a] { return !a.isLoadingInterstitial; });
    }
};

TEST_F(AdmobAdsNetworkTest, WaterfallDropsFailingTiersInOrderAndKeepsThemDropped) {
    ads_test::SetCountry("in");
    ads_test::ConfigureSandbox(SandboxWith("[hf][mf][plain]"));
    // With hfFirst set, the waterfall starts at "hf" even though "in" would otherwise select
    // "plain".
    auto a = Make(true);
    a->LoadInterstitial();
    // An emptied id is how the adapter marks a tier as dropped.
    EXPECT_TRUE(AdvanceUntil(h, [&] { return a->mInterstitialIdHf.empty(); }));
    EXPECT_TRUE(a->isLoadingInterstitial);  // Mf requested at once
    EXPECT_TRUE(AdvanceUntil(h, [&] { return a->mInterstitialIdMf.empty(); }));
    EXPECT_TRUE(AdvanceUntil(h, [&] { return !a->isLoadingInterstitial; }));
    EXPECT_EQ(a->mInterstitialId, "plain");  // the plain tier is never dropped
    EXPECT_FALSE(a->IsInterstitialLoaded(true));

    // The plain tier fills now; the dropped tiers stay dropped.
    ads_test::ConfigureSandbox(SandboxWith(""));
    // "hf" would fill by now, so getting "plain" proves that the emptied ids are skipped on later
    // loads.
    LoadAndSettle(*a);
    EXPECT_EQ(a->interstitialUnit(), "plain");
}

TEST_F(AdmobAdsNetworkTest, TierChoiceFollowsCountryGroupWhenHfIsNotFirst) {
    struct Case {
        const char* country;
        const char* expected;
    };
    for (Case c : {Case{"us", "hf"}, Case{"DE", "mf"}, Case{"in", "plain"}, Case{nullptr, "plain"}}) {
        // Every case gets its own harness and adapter. Make is not used because it waits on the
        // fixture's harness, while these waits must pump this one.
        engine::testing::Harness fresh;
        ads_test::SetCountry(c.country);
        ads_test::ConfigureSandbox(SandboxWith(""));
        auto a = std::make_unique<AdmobAdsNetwork>("plain", "", "b", "r", "hf", "", "", "mf", "", "", "", "",
                                                   false, std::vector<int32_t>{}, false, false, nullptr);
        AdvanceUntil(fresh, [&] { return a->IsInitialized(); });
        a->LoadInterstitial();
        AdvanceUntil(fresh, [&] { return !a->isLoadingInterstitial; });
        EXPECT_EQ(a->interstitialUnit(), c.expected) << (c.country ? c.country : "no country");
    }
}

TEST_F(AdmobAdsNetworkTest, SpecialLocationUsesSpecialUnitAndTriesNoOtherTierOnFailure) {
    ads_test::SetCountry("in");
    ads_test::ConfigureSandbox(SandboxWith("[special]"));
    auto a = Make(true, {1, 3}, "special");
    // Location 1 is in the list {1, 3} passed to Make, so the load goes to the "special" unit, the
    // only one set to fail.
    IdsAndConstants::adSpecialLocation = 1;
    LoadAndSettle(*a);
    EXPECT_TRUE(h.HasLog("aaa Special location"));
    EXPECT_FALSE(a->IsInterstitialLoaded(true));
    EXPECT_EQ(a->mInterstitialIdHf, "hf");  // no tier dropped
    EXPECT_EQ(a->mInterstitialIdMf, "mf");

    // Outside the special locations the tiers apply; an empty special id never counts.
    IdsAndConstants::adSpecialLocation = 5;
    // 5 is not in {1, 3}, so hfFirst decides and "hf" fills.
    LoadAndSettle(*a);
    EXPECT_EQ(a->interstitialUnit(), "hf");
}

TEST_F(AdmobAdsNetworkTest, ShowWithoutAdFailsAtOnceAndShownAdReportsFinishedOnce) {
    ads_test::SetCountry("in");
    ads_test::ConfigureSandbox(SandboxWith(""));
    auto a = Make(false);
    std::vector<AdsResult> results;
    a->ShowInterstitial([&](AdsResult r) { results.push_back(r); }, false);
    // No time has been advanced, so the callback must have run inside ShowInterstitial.
    EXPECT_EQ(results, std::vector<AdsResult>{AdsResult::Failed});
    LoadAndSettle(*a);
    ASSERT_TRUE(a->IsInterstitialLoaded(true));
    results.clear();
    a->ShowInterstitial([&](AdsResult r) { results.push_back(r); }, true);
    EXPECT_TRUE(AdvanceUntil(h, [&] { return !results.empty(); }));
    // The extra time gives a duplicate callback the chance to arrive; it would add a second entry
    // and break the comparison below.
    h.Advance(3);
    EXPECT_EQ(results, std::vector<AdsResult>{AdsResult::Finished});
    EXPECT_EQ(engine::Settings::GetInt("totalAdImp"), 1);  // the opened event counted an impression
    EXPECT_TRUE(AdvanceUntil(h, [&] { return a->IsInterstitialLoaded(true); }));  // load on close
}

TEST_F(AdmobAdsNetworkTest, WorkerThreadEventsTouchAdapterStateOnlyOnTheMainLoop) {
    ads_test::SetCountry("in");
    // Events stay on the SDK's worker thread: the adapter must still change state on the main loop.
    ads_test::ConfigureSandbox(R"({"eventsOnWorkerThread": true, "initialization": {"latency": 0.1},
                                   "consent": {"required": false, "updateLatency": 0},
                                   "units": {"plain": {"latency": 0.3}}})");
    auto a = std::make_unique<AdmobAdsNetwork>("plain", "", "", "reward-plain", "", "", "", "", "", "", "",
                                               "", false, std::vector<int32_t>{}, false, false, nullptr);
    primary_ads::MobileAds::SetRaiseAdEventsOnMainThread(false);
    // A default id matches no running thread, so it stands for "callback not run yet" in the wait
    // below.
    std::thread::id resultThread;
    AdvanceUntil(h, [&] { return a->IsInitialized(); });
    // Set again after initialization, so that the load and show events run with this value
    // whatever initialization did to it.
    primary_ads::MobileAds::SetRaiseAdEventsOnMainThread(false);
    a->LoadInterstitial();
    AdvanceUntil(h, [&] { return !a->isLoadingInterstitial; });
    // This must be fatal: showing without an ad answers synchronously on the test thread, and the
    // thread check at the end would then pass without testing any SDK event.
    ASSERT_TRUE(a->IsInterstitialLoaded(true));
    a->ShowInterstitial([&](AdsResult) { resultThread = std::this_thread::get_id(); }, false);
    AdvanceUntil(h, [&] { return resultThread != std::thread::id(); });
    // The test thread pumps the harness, so it is the main loop's thread.
    EXPECT_EQ(resultThread, std::this_thread::get_id());
}

TEST_F(AdmobAdsNetworkTest, RewardIsFinishedOnlyWhenEarned) {
    ads_test::SetCountry("in");
    ads_test::ConfigureSandbox(SandboxWith(""));
    auto a = Make(false);
    a->LoadReward();
    ASSERT_TRUE(AdvanceUntil(h, [&] { return a->IsRewardLoaded(true); }));
    std::vector<AdsResult> results;
    a->ShowReward([&](AdsResult r) { results.push_back(r); });
    // Long enough for the ad to play and close, and for a second result to show up if one were
    // sent.
    h.Advance(8);
    EXPECT_EQ(results, std::vector<AdsResult>{AdsResult::Finished});
    EXPECT_FALSE(a->IsRewardLoaded(true));
}

TEST_F(AdmobAdsNetworkTest, BannerBeforeAnyBannerObjectAnswersSkippedAndShowsWhenLoaded) {
    ads_test::SetCountry("in");
    ads_test::ConfigureSandbox(SandboxWith(""));
    auto a = Make(false);
    std::vector<AdsResult> results;
    a->ShowBanner([&](AdsResult r) { results.push_back(r); });
    EXPECT_EQ(results, std::vector<AdsResult>{AdsResult::Skipped});
    // The test requests no banner load itself; the banner must come from a load the adapter starts
    // on its own.
    ASSERT_TRUE(AdvanceUntil(h, [&] { return a->IsBannerLoaded(); }));
    // A null callback is allowed, and the loaded banner counts as showing before any time passes.
    a->ShowBanner(nullptr);
    EXPECT_TRUE(a->IsBannerShowing());
    EXPECT_EQ(primary_ads::Sandbox::Get().VisibleBanners().size(), 1u);
    a->HideBanner();
    // One frame is run before the sandbox's list of visible banners is read again.
    h.Frame();
    EXPECT_TRUE(primary_ads::Sandbox::Get().VisibleBanners().empty());
}

}  // namespace

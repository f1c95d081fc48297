/*
 * Checks when and how load requests are answered: after the configured latency, with a fill or an
 * error, and in a repeatable fill sequence. StartLoad gives the four formats one shape by writing
 * callbacks and banner events alike into a LoadResult, so the same parameterised tests cover them
 * all. The fill tests compare whole sequences of answers instead of single ones. Results are
 * delivered while the harness runs frames, so the variables that callbacks write to must live
 * until then.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "platform/engine/Time.h"
#include "tests/platform/primary_ads/SandboxFixture.h"

namespace primary_ads::test {
namespace {

using engine::Time;

struct LoadResult {
    bool filled = false;
    std::optional<LoadAdError> error;
    // Stays at -1 until an answer arrives, so a negative value means that nothing has been
    // delivered yet.
    double at = -1;  // real time of the callback
};

// Starts a load of `format` from `unit`; the result lands in `out`. Banners keep their view in `view`.
void StartLoad(AdFormat format, const std::string& unit, LoadResult& out, std::unique_ptr<BannerView>& view) {
    // Generic in `ad` because each format hands over its own pointer type. `out` is held by
    // reference and must outlive the frame that delivers the result.
    auto record = [&out](auto ad, std::optional<LoadAdError> error) {
        out.filled = ad != nullptr;
        out.error = std::move(error);
        out.at = Time::realtimeSinceStartupAsDouble();
    };
    switch (format) {
        case AdFormat::Interstitial:
            InterstitialAd::Load(unit, AdRequest{}, record);
            break;
        case AdFormat::Rewarded:
            RewardedAd::Load(unit, AdRequest{}, record);
            break;
        case AdFormat::AppOpen:
            AppOpenAd::Load(unit, AdRequest{}, record);
            break;
        case AdFormat::Banner:
            // The caller's `view` keeps the banner alive after this function returns. Its handlers
            // are added before LoadAd so that no result is missed.
            view = std::make_unique<BannerView>(unit, AdSize::Banner, AdPosition::Bottom);
            view->OnBannerAdLoaded.Add([&out] {
                out.filled = true;
                out.at = Time::realtimeSinceStartupAsDouble();
            });
            view->OnBannerAdLoadFailed.Add([&out](LoadAdError error) {
                out.error = error;
                out.at = Time::realtimeSinceStartupAsDouble();
            });
            view->LoadAd(AdRequest{});
            break;
    }
}

class SandboxLoadFormatTest : public SandboxTest, public ::testing::WithParamInterface<AdFormat> {};

TEST_P(SandboxLoadFormatTest, FailingUnitReportsItsConfiguredError) {
    Configure(R"({"units": {"dead": {"fill": "never", "latency": 0,
                   "error": {"code": 2, "message": "Network error.", "domain": "sandbox.test"}}}})");
    LoadResult r;
    std::unique_ptr<BannerView> view;
    StartLoad(GetParam(), "dead", r, view);
    h.Frame();
    EXPECT_FALSE(r.filled);
    ASSERT_TRUE(r.error.has_value());
    EXPECT_EQ(r.error->GetCode(), 2);
    EXPECT_EQ(r.error->GetMessage(), "Network error.");
    EXPECT_EQ(r.error->GetDomain(), "sandbox.test");
    EXPECT_EQ(r.error->GetResponseInfo().GetMediationAdapterClassName(), "primary_ads.SandboxAdapter");
}

TEST_P(SandboxLoadFormatTest, ResultArrivesAfterTheUnitsLatencyAndNeverBefore) {
    Configure(R"({"units": {"slow": {"latency": 1.5}}})");
    h.Frame();
    double requested = Time::realtimeSinceStartupAsDouble();
    LoadResult r;
    std::unique_ptr<BannerView> view;
    StartLoad(GetParam(), "slow", r, view);
    // The load is due at 1.5 s: after 1.45 s nothing may have arrived, and after 1.55 s it must
    // have.
    h.Advance(1.45);
    EXPECT_LT(r.at, 0) << "delivered before its latency";
    h.Advance(0.1);
    ASSERT_GE(r.at, 0);
    EXPECT_TRUE(r.filled);
    // With frames of 1/30 s, the accepted delay runs from 1.5 s to about 1.533 s.
    EXPECT_GE(r.at - requested, 1.5);
    EXPECT_LT(r.at - requested, 1.5 + 1.0 / 30 + 1e-6);  // in the first frame after it was due
}

TEST_P(SandboxLoadFormatTest, EmptyUnitIdIsAnInvalidRequest) {
    Configure(R"({"units": {"default": {"latency": 0}}})");
    LoadResult r;
    std::unique_ptr<BannerView> view;
    StartLoad(GetParam(), "", r, view);
    h.Frame();
    ASSERT_TRUE(r.error.has_value());
    EXPECT_EQ(r.error->GetCode(), 1);
}

INSTANTIATE_TEST_SUITE_P(Formats, SandboxLoadFormatTest,
                         ::testing::Values(AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::AppOpen,
                                           AdFormat::Banner),
                         [](const auto& info) { return std::string(ToString(info.param)); });

TEST_F(SandboxTest, UnknownUnitsUseTheDefaultEntry) {
    // "good" overrides only the fill and inherits latency 0, so LoadNow's single frame is enough
    // for it too.
    Configure(R"({"units": {"default": {"fill": "never", "latency": 0, "error": {"code": 9}},
                            "good": {"fill": "always"}}})");
    EXPECT_EQ(LoadNow(h, AdFormat::Interstitial, "anything"), nullptr);
    EXPECT_NE(LoadNow(h, AdFormat::Interstitial, "good"), nullptr);
}

// Fills of `requests` loads from a half-filling unit in a fresh world; `interleave` adds a
// request for another unit before each one.
std::vector<bool> FillPattern(uint32_t seed, int requests, bool interleave) {
    // Each call has its own harness, so no state is carried over from an earlier pattern.
    engine::testing::Harness h;
    Configure(R"({"seed": )" + std::to_string(seed) +
              R"(, "units": {"default": {"fill": 0.5, "latency": 0}}})");
    std::vector<bool> fills;
    for (int i = 0; i < requests; ++i) {
        // The empty callback keeps these answers out of `fills`; only the requests for "half" are
        // recorded.
        if (interleave) InterstitialAd::Load("other", AdRequest{}, {});
        InterstitialAd::Load("half", AdRequest{}, [&](auto ad, auto) { fills.push_back(ad != nullptr); });
    }
    // With latency 0 one frame answers every request, and it has to run before `fills` goes out of
    // use by the callbacks.
    h.Frame();
    return fills;
}

TEST(SandboxFillRateTest, HalfRateWithFixedSeedFillsReproducibly) {
    std::vector<bool> first = FillPattern(7, 64, false);
    ASSERT_EQ(first.size(), 64u);
    EXPECT_EQ(FillPattern(7, 64, false), first);
    // Requests for other units do not shift this unit's sequence.
    EXPECT_EQ(FillPattern(7, 64, true), first);
    int filled = static_cast<int>(std::count(first.begin(), first.end(), true));
    // About 32 of 64 are expected at a rate of one half, with a standard deviation of 4, so the
    // limits lie four deviations away. The fixed seed gives the same count on every run.
    EXPECT_GT(filled, 16);
    EXPECT_LT(filled, 48);
    EXPECT_NE(FillPattern(8, 64, false), first);
}

TEST_F(SandboxTest, ReconfiguringRestartsTheFillSequence) {
    const char* config = R"({"seed": 3, "units": {"default": {"fill": 0.5, "latency": 0}}})";
    Configure(config);
    std::vector<bool> a, b;
    for (int i = 0; i < 16; ++i)
        InterstitialAd::Load("u", AdRequest{}, [&](auto ad, auto) { a.push_back(ad != nullptr); });
    h.Frame();
    // Same text, same seed: without a restart, `b` would hold draws 17 to 32 of the sequence
    // instead of repeating the first 16.
    Configure(config);
    for (int i = 0; i < 16; ++i)
        InterstitialAd::Load("u", AdRequest{}, [&](auto ad, auto) { b.push_back(ad != nullptr); });
    h.Frame();
    EXPECT_EQ(a, b);
}

}  // namespace
}  // namespace primary_ads::test

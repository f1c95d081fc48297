/*
 * Runs banner ads against the sandbox: size calculation, loading, drawing, taps and removal. A
 * JSON config fixes latencies, fill, paid values and viewer behaviour, and the harness advances
 * time, so a test can look just before and just after a deadline. Callbacks append short names to
 * one event list, which pins their order as well as their number. What the viewer would see is
 * read separately from the sandbox, as rectangles in pixels with y running down from the top of
 * the screen.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/platform/primary_ads/SandboxFixture.h"

namespace primary_ads::test {
namespace {

using Events = std::vector<std::string>;

// One screen and requested width with the expected result in dp and pixels. The screen values are
// width and height in pixels, then dpi.
struct AdaptiveCase {
    ScreenMetrics screen;
    int width;  // dp, or AdSize::FullWidth
    bool landscape;
    // Expected size in density-independent units; one dp is dpi / 160 pixels.
    int dpWidth, dpHeight;
    float pxWidth, pxHeight;
};

class AdaptiveSizeTest : public SandboxTest, public ::testing::WithParamInterface<AdaptiveCase> {};

// The height is the width / 6.4, rounded, then held between 50 dp and the smaller of 90 dp and 15%
// of the screen height. For 800 x 480 at 240 dpi the screen is 480 / 1.5 = 320 dp high; 15% of
// that is 48, so the minimum of 50 wins and covers 75 pixels.
TEST_P(AdaptiveSizeTest, HeightFollowsWidthWithinTheScreensLimits) {
    const AdaptiveCase& c = GetParam();
    SetScreenOverride(c.screen);
    AdSize size = c.landscape ? AdSize::GetLandscapeAnchoredAdaptiveBannerAdSizeWithWidth(c.width)
                              : AdSize::GetPortraitAnchoredAdaptiveBannerAdSizeWithWidth(c.width);
    EXPECT_EQ(size.AdType(), AdSize::Type::AnchoredAdaptive);
    EXPECT_EQ(size.Width(), c.dpWidth);
    EXPECT_EQ(size.Height(), c.dpHeight);
    EXPECT_FLOAT_EQ(size.WidthInPixels(), c.pxWidth);
    EXPECT_FLOAT_EQ(size.HeightInPixels(), c.pxHeight);
}

INSTANTIATE_TEST_SUITE_P(Screens, AdaptiveSizeTest,
                         ::testing::Values(
                             // no dpi: one pixel per dp; 350 / 6.4 rounds to 55
                             AdaptiveCase{{1280, 720, 0}, 350, true, 350, 55, 350, 55},
                             // 320 dpi: 360 dp high, 15% of it caps the height at 54
                             AdaptiveCase{{1280, 720, 320}, 350, true, 350, 54, 700, 108},
                             AdaptiveCase{{1920, 1080, 480}, 350, true, 350, 54, 1050, 162},
                             // a short screen still gets the 50 dp minimum
                             AdaptiveCase{{800, 480, 240}, 350, true, 350, 50, 525, 75},
                             // full width spans the landscape width
                             AdaptiveCase{{1280, 720, 320}, AdSize::FullWidth, true, 640, 54, 1280, 108},
                             // portrait: the long side limits the height (90 dp at most)
                             AdaptiveCase{{1280, 720, 320}, 350, false, 350, 55, 700, 110},
                             AdaptiveCase{{720, 1280, 160}, 700, false, 700, 90, 700, 90}));

TEST_F(SandboxTest, StandardSizesScaleWithDensity) {
    // 240 dpi is 1.5 pixels per dp, so 300 x 250 dp becomes 450 x 375. The smart banner takes the
    // whole screen width instead of a fixed dp width.
    SetScreenOverride({1920, 1080, 240});
    EXPECT_FLOAT_EQ(AdSize::MediumRectangle.WidthInPixels(), 450);
    EXPECT_FLOAT_EQ(AdSize::MediumRectangle.HeightInPixels(), 375);
    EXPECT_FLOAT_EQ(AdSize::Banner.HeightInPixels(), 75);
    EXPECT_FLOAT_EQ(AdSize::SmartBanner.WidthInPixels(), 1920);
}

class BannerTest : public SandboxTest {
protected:
    // Callback names in the order they arrived, across all events of the attached view.
    Events events;
    // The last value heard; empty until a paid callback runs, which tells no callback apart from a
    // zero value.
    std::optional<AdValue> paid;
    std::optional<LoadAdError> failure;

    void SetUp() override {
        // 320 dpi means 2 pixels per dp, so a standard 320 x 50 dp banner covers 640 x 100 pixels
        // in the tests below.
        SetScreenOverride({1280, 720, 320});
        // Units without their own entry, such as "b", use "default" and answer after 0.2 s, while
        // "dead" always fails with the given error. Clicked content stays open for 2 s.
        Configure(R"({"units": {"default": {"latency": 0.2},
                                "dead": {"fill": "never", "error": {"code": 2, "message": "Network error.",
                                                                   "domain": "sandbox.test"}}},
                      "paid": {"banner": {"valueMicros": 777, "currencyCode": "USD", "precision": "precise"}},
                      "viewer": {"bannerContentSeconds": 2}})");
    }
    // The callbacks capture the fixture and write into its fields. That holds because the views
    // are locals of the test body and are gone before the fixture is.
    void Attach(BannerView& view) {
        view.OnBannerAdLoaded.Add([this] { events.push_back("loaded"); });
        view.OnBannerAdLoadFailed.Add([this](LoadAdError e) {
            events.push_back("failed");
            failure = e;
        });
        view.OnAdImpressionRecorded.Add([this] { events.push_back("impression"); });
        view.OnAdPaid.Add([this](AdValue v) {
            events.push_back("paid");
            paid = v;
        });
        view.OnAdClicked.Add([this] { events.push_back("clicked"); });
        view.OnAdFullScreenContentOpened.Add([this] { events.push_back("opened"); });
        view.OnAdFullScreenContentClosed.Add([this] { events.push_back("closed"); });
    }
};

TEST_F(BannerTest, LoadedBannerIsDrawnAtItsAnchorAndRecordsOneImpressionPerAd) {
    BannerView view("b", AdSize::Banner, AdPosition::Bottom);
    Attach(view);
    view.LoadAd(AdRequest{});
    // 0.15 s is still inside the latency of 0.2 s; the next step brings the total to 0.25 s.
    h.Advance(0.15);
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(Sandbox::Get().VisibleBanners().empty());
    h.Advance(0.1);
    EXPECT_EQ(events, (Events{"loaded", "impression", "paid"}));
    ASSERT_TRUE(paid.has_value());
    EXPECT_EQ(*paid, (AdValue{AdValue::PrecisionType::Precise, 777, "USD"}));

    auto banners = Sandbox::Get().VisibleBanners();
    ASSERT_EQ(banners.size(), 1u);
    EXPECT_EQ(banners[0].kind, AdOverlay::Kind::Banner);
    EXPECT_EQ(banners[0].adUnitId, "b");
    // Centred across, (1280 - 640) / 2 = 320, and resting on the bottom edge, 720 - 100 = 620.
    EXPECT_EQ(banners[0].rect, engine::Rect(320, 620, 640, 100));
    EXPECT_FLOAT_EQ(view.GetHeightInPixels(), 100);
    EXPECT_FLOAT_EQ(view.GetWidthInPixels(), 640);

    view.Hide();
    EXPECT_TRUE(Sandbox::Get().VisibleBanners().empty());
    view.Show();
    h.Frame();
    EXPECT_EQ(events.size(), 3u) << "the same ad records its impression once";

    // A second load on the same view brings a new ad, which earns its own impression and payment.
    view.LoadAd(AdRequest{});
    h.Advance(0.25);
    EXPECT_EQ(events, (Events{"loaded", "impression", "paid", "loaded", "impression", "paid"}));
}

TEST_F(BannerTest, HiddenBannerRecordsItsImpressionWhenShown) {
    BannerView view("b", AdSize::MediumRectangle, AdPosition::Center);
    Attach(view);
    view.LoadAd(AdRequest{});
    // Hidden while the load is still pending: the load goes on and reports, but impression and
    // payment wait until the banner is really on screen.
    view.Hide();
    h.Advance(0.3);
    EXPECT_EQ(events, (Events{"loaded"}));
    EXPECT_TRUE(Sandbox::Get().VisibleBanners().empty());
    view.Show();
    h.Frame();
    EXPECT_EQ(events, (Events{"loaded", "impression", "paid"}));
    ASSERT_EQ(Sandbox::Get().VisibleBanners().size(), 1u);
    // 300 x 250 dp is 600 x 500 pixels, centred at ((1280 - 600) / 2, (720 - 500) / 2).
    EXPECT_EQ(Sandbox::Get().VisibleBanners()[0].rect, engine::Rect(340, 110, 600, 500));
}

TEST_F(BannerTest, FailedLoadReportsItsErrorAndShowsNothing) {
    BannerView view("dead", AdSize::Banner, AdPosition::Top);
    Attach(view);
    view.LoadAd(AdRequest{});
    h.Advance(0.25);
    // The failure is the only event: no loaded callback before it and no impression after it.
    EXPECT_EQ(events, (Events{"failed"}));
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->GetCode(), 2);
    EXPECT_EQ(failure->GetMessage(), "Network error.");
    EXPECT_EQ(failure->GetDomain(), "sandbox.test");
    EXPECT_TRUE(Sandbox::Get().VisibleBanners().empty());
}

TEST_F(BannerTest, TapOpensTheAdsContentUntilTheViewerLeavesIt) {
    BannerView view("b", AdSize::Banner, 10, 20);
    Attach(view);
    view.LoadAd(AdRequest{});
    h.Advance(0.25);
    auto banners = Sandbox::Get().VisibleBanners();
    ASSERT_EQ(banners.size(), 1u);
    // The custom offsets are used as they are, while the size is doubled by the density.
    EXPECT_EQ(banners[0].rect, engine::Rect(10, 20, 640, 100));
    // Drops the load events, so the checks below see only what the tap causes.
    events.clear();

    banners[0].Click();
    // The content overlay is there straight after the click; the events are checked one frame
    // later.
    auto content = Sandbox::Get().FullScreenOverlay();
    ASSERT_TRUE(content.has_value());
    EXPECT_EQ(content->kind, AdOverlay::Kind::BannerContent);
    h.Frame();
    EXPECT_EQ(events, (Events{"clicked", "opened"}));
    // Together with the frame above this stays below the 2 s of content time; the next 0.2 s
    // passes it and closes the content.
    h.Advance(1.9);
    EXPECT_EQ(events.size(), 2u);
    h.Advance(0.2);
    EXPECT_EQ(events, (Events{"clicked", "opened", "closed"}));
    EXPECT_FALSE(Sandbox::Get().FullScreenOverlay().has_value());
}

TEST_F(BannerTest, ViewerTapsBannersWhenConfigured) {
    // Replaces the fixture's timing: no load delay, an automatic tap after 1 s and content that
    // lasts 1 s. Tap and close therefore fall near 1 s and 2 s, and the checks at 0.9, 1.1 and 2.1
    // s sit on either side.
    Configure(
        R"({"units": {"default": {"latency": 0}}, "viewer": {"clickBannersAfter": 1, "bannerContentSeconds": 1}})");
    BannerView view("b", AdSize::Banner, AdPosition::Top);
    Attach(view);
    view.LoadAd(AdRequest{});
    h.Advance(0.9);
    EXPECT_EQ(events, (Events{"loaded", "impression", "paid"}));
    h.Advance(0.2);
    EXPECT_EQ(events, (Events{"loaded", "impression", "paid", "clicked", "opened"}));
    h.Advance(1.0);
    EXPECT_EQ(events.back(), "closed");
    // Long enough for three more taps if the timer started again after each one.
    h.Advance(3);
    EXPECT_EQ(events.size(), 6u) << "one tap per loaded ad";
}

TEST_F(BannerTest, SetPositionMovesTheView) {
    BannerView view("b", AdSize::Banner, AdPosition::Top);
    view.LoadAd(AdRequest{});
    h.Advance(0.25);
    EXPECT_EQ(Sandbox::Get().VisibleBanners()[0].rect, engine::Rect(320, 0, 640, 100));
    view.SetPosition(AdPosition::BottomRight);
    // A move shows up without a new load or even a frame. Bottom right is (1280 - 640, 720 - 100).
    EXPECT_EQ(Sandbox::Get().VisibleBanners()[0].rect, engine::Rect(640, 620, 640, 100));
    view.SetPosition(5, 6);
    EXPECT_EQ(Sandbox::Get().VisibleBanners()[0].rect, engine::Rect(5, 6, 640, 100));
}

TEST_F(BannerTest, DestroyedViewRaisesNothingAndLeavesTheScreen) {
    auto view = std::make_unique<BannerView>("b", AdSize::Banner, AdPosition::Top);
    Attach(*view);
    view->LoadAd(AdRequest{});
    // Destroyed while its load is pending, so the answer due at 0.2 s must not reach the
    // callbacks.
    view->Destroy();
    h.Advance(0.5);
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(Sandbox::Get().VisibleBanners().empty());

    auto other = std::make_unique<BannerView>("b", AdSize::Banner, AdPosition::Top);
    other->LoadAd(AdRequest{});
    h.Advance(0.25);
    EXPECT_EQ(Sandbox::Get().VisibleBanners().size(), 1u);
    other.reset();  // dropping the view destroys it
    EXPECT_TRUE(Sandbox::Get().VisibleBanners().empty());
}

}  // namespace
}  // namespace primary_ads::test

/*
 * Runs the cross-promotion tiles end to end: a loopback server hands out a descriptor and its
 * icons, the remote configuration carries the descriptor's address, and tiles built on a canvas
 * are filled through the controller. The tests call Serve, then PointAtDescriptor, then
 * BuildTiles, and pump frames until the tiles reach the awaited state. The map filled by Serve
 * links the title a tile displays back to the app and colour that were served. Delays run on the
 * harness's virtual clock, which is why one-second waits can be asserted closely.
 */
#include <gtest/gtest.h>

#include <map>

#include "platform/engine/World.h"
#include "platform/primary_ads.h"
#include "services/ads/AdsController.h"
#include "services/promo/CrossPromoItemDisplayer.h"
#include "services/promo/PromoTiles.h"
#include "services/promo/StoreLink.h"
#include "tests/services/ads/AdsTestSupport.h"
#include "tests/services/promo/PromoTestSupport.h"

using namespace promo_test;
using engine::testing::LoopbackHttpServer;
using Tarnwick::Ads::AdsController;

namespace {

// What a tile with a given title is expected to show. The app is stored after its icon address has
// been filled in.
struct Served {
    App app;
    engine::Color color;
};

class PromoTilesTest : public ::testing::Test {
protected:
    engine::testing::Harness h;
    LoopbackHttpServer server;
    engine::RectTransform* area = nullptr;
    std::map<std::string, Served> byTitle;

    void SetUp() override {
        // The empty list means there is no built-in descriptor, so a tile has nothing to show
        // until the served one has arrived.
        UseBuildSettings(h, server.Url(""), {});
        ads_test::SetCountry("in");
        // Consent is not required, and an interstitial lasts 2 s once shown. That leaves the
        // full-screen test enough frames to watch the tiles while the ad is up.
        ads_test::ConfigureSandbox(R"({"initialization": {"latency": 0.1},
            "consent": {"required": false, "updateLatency": 0},
            "viewer": {"interstitialSeconds": 2},
            "units": {"default": {"latency": 0.3}}})");
    }
    void TearDown() override {
        if (!HasFailure()) return;
        for (auto& l : h.Logs()) std::fprintf(stderr, "  log: %s\n", l.text.c_str());
    }

    // Serves a descriptor of these apps (icons 400 x 192, one colour each) and points the remote
    // configuration at it, with the interstitial unit that the ad tests need.
    void Serve(std::vector<App> apps, int version = 1) {
        for (size_t i = 0; i < apps.size(); ++i) {
            // Red alone tells the apps apart: 0.1 for the first, 0.3 for the second. The step of
            // 0.2 is far above the 0.01 tolerance used on the pixel, and red stays within 1.0 for
            // up to five apps.
            const engine::Color color{0.1f + 0.2f * static_cast<float>(i), 0.8f, 0.3f, 1.0f};
            // The version is part of the path, so icons of version 2 have other addresses than
            // those of version 1.
            const std::string path = "/icon" + std::to_string(version) + "_" + std::to_string(i) + ".png";
            server.Add(path, {.body = Png(400, 192, color)});
            // A test that sets its own icon address keeps it, which is how one app gets a picture
            // the server has no route for.
            if (apps[i].icon.empty()) apps[i].icon = server.Url(path);
            // Titles must be unique within a test, because a repeated one replaces the earlier
            // entry.
            byTitle[apps[i].title] = {apps[i], color};
        }
        server.Add("/d.json", {.body = Descriptor(version, apps)});
    }
    // Call it after Serve, so that the descriptor route exists by the time its address is known.
    // It pumps frames while the configuration loads, so virtual time passes here.
    void PointAtDescriptor() {
        LoadRemote(h, {{"CrossPromoURL", server.Url("/d.json")},
                       {"AdmobInterstitialId", "ca-app-pub-0000000000000000/0000000002"}});
    }
    std::vector<CrossPromoItemDisplayer*> BuildTiles(int count) {
        engine::Canvas* canvas = engine::Canvas::Create();
        area = engine::RectTransform::Create("PromoTiles", canvas->transform());
        area->SetAnchors({0.5f, 0.0f}, {0.5f, 0.0f});
        area->SetSizeDelta({1500, 200});
        area->SetAnchoredPosition({0, 330});
        return Tarnwick::Promo::BuildPromoTiles(*area, count);
    }
    static bool Shown(const CrossPromoItemDisplayer* t) { return t->mainPanel->activeSelf(); }
    // True for an empty list, as NoneShown is. The two are not opposites: with one of two tiles
    // showing, both return false.
    static bool AllShown(const std::vector<CrossPromoItemDisplayer*>& tiles) {
        for (auto* t : tiles)
            if (!Shown(t)) return false;
        return true;
    }
    static bool NoneShown(const std::vector<CrossPromoItemDisplayer*>& tiles) {
        for (auto* t : tiles)
            if (Shown(t)) return false;
        return true;
    }
};

TEST_F(PromoTilesTest, TilesShowAnAppInTheAreaAndAClickOpensItsStoreLink) {
    Serve({{"Rickshaw Rally", "", "com.tarnwick.rally", "&referrer=utm_source=a", true},
           {"Bus Bash", "", "com.tarnwick.bus", "&referrer=utm_source=b", false}});
    PointAtDescriptor();
    std::vector<CrossPromoItemDisplayer*> tiles = BuildTiles(3);
    EXPECT_TRUE(NoneShown(tiles));  // nothing to show yet
    ASSERT_TRUE(PumpUntil(
        h, [&] { return AllShown(tiles); }, 20));

    // Positions are read from the layout below, so it has to be brought up to date before the
    // area's rectangle and the draw list are taken.
    engine::Canvas::ForceUpdateCanvases();
    const engine::Rect areaRect = area->screenRect();
    std::vector<engine::UIDrawItem> drawn =
        engine::World::Get().GetSystem<engine::UISystem>().BuildDrawList();
    for (CrossPromoItemDisplayer* tile : tiles) {
        SCOPED_TRACE(tile->gameObject()->name);
        // Checked before the lookup, since operator[] would add an empty entry for an unknown
        // title. With three tiles and two apps at least two tiles share an app, so tiles are
        // matched by title and not by index.
        ASSERT_TRUE(byTitle.count(tile->title->text)) << tile->title->text;
        const Served& s = byTitle[tile->title->text];
        ASSERT_NE(tile->image->sprite, nullptr);
        const engine::Texture2D& tex = *tile->image->sprite->texture();
        EXPECT_EQ(tex.width(), 400);
        EXPECT_EQ(tex.height(), 192);
        EXPECT_NEAR(tex.GetPixel(200, 96).r, s.color.r, 0.01f);
        EXPECT_EQ(tile->getOnGoogle->activeSelf(), s.app.showPlayImg);
        // Drawn, inside the area.
        bool imageDrawn = false, titleDrawn = false;
        for (const engine::UIDrawItem& item : drawn) {
            // Corners 0 and 2 are opposite ones. Each is pulled in by half a pixel, so a graphic
            // that ends exactly on the area's border counts as inside.
            const bool inside = areaRect.Contains({item.corners[0].x + 0.5f, item.corners[0].y + 0.5f}) &&
                                areaRect.Contains({item.corners[2].x - 0.5f, item.corners[2].y - 0.5f});
            if (item.graphic == tile->image.get()) imageDrawn = inside;
            if (item.graphic == tile->title.get()) titleDrawn = inside;
        }
        EXPECT_TRUE(imageDrawn);
        EXPECT_TRUE(titleDrawn);

        // The list of opened links grows from tile to tile, so the count before the press shows
        // that this press opened exactly one more.
        const size_t opened = engine::Application::openedUrls().size();
        EXPECT_TRUE(engine::UIAutomation::Press(*tile->playButton));
        h.Advance(0.1);
        ASSERT_EQ(engine::Application::openedUrls().size(), opened + 1);
        // These ids and campaigns hold nothing that needs encoding, so the link is the plain join
        // of store page, id and campaign.
        EXPECT_EQ(engine::Application::openedUrls().back(), std::string(kStorePage) + s.app.id + s.app.utm);
    }
}

// The two parts follow different rules. In the id, "&", "=" and "#" become %26, %3D and %23, so it
// cannot add a parameter of its own. In the campaign "&", "=" and "/" stay, because it is itself a
// piece of query text, while blanks, quotes and shell characters are encoded.
TEST_F(PromoTilesTest, IdAndCampaignFromTheDescriptorAreEncodedBeforeTheLinkOpens) {
    Serve(
        {{"Evil", "", "com.evil&id=com.other#x y", "&referrer=utm_source=a b\"`$(touch /tmp/x)`|{}", true}});
    PointAtDescriptor();
    std::vector<CrossPromoItemDisplayer*> tiles = BuildTiles(1);
    ASSERT_TRUE(PumpUntil(
        h, [&] { return AllShown(tiles); }, 20));
    engine::Canvas::ForceUpdateCanvases();
    ASSERT_TRUE(engine::UIAutomation::Press(*tiles[0]->playButton));
    h.Advance(0.1);
    ASSERT_FALSE(engine::Application::openedUrls().empty());
    const std::string link = engine::Application::openedUrls().back();
    EXPECT_EQ(link, std::string(kStorePage) + "com.evil%26id%3Dcom.other%23x%20y" +
                        "&referrer=utm_source=a%20b%22%60%24%28touch%20/tmp/x%29%60%7C%7B%7D");
    EXPECT_TRUE(engine::Application::IsOpenableUrl(link));
}

TEST_F(PromoTilesTest, AFullScreenAdHidesTheTilesAndTheyComeBackOneSecondAfterIt) {
    Serve({{"Rickshaw Rally", "", "com.tarnwick.rally", "", true}});
    PointAtDescriptor();
    std::vector<CrossPromoItemDisplayer*> tiles = BuildTiles(2);
    AdsController* ads = AdsController::Instance();
    // Both conditions must hold in the same frame: without visible tiles the hiding below would
    // prove nothing, and without a ready ad there would be nothing to show.
    ASSERT_TRUE(PumpUntil(
        h,
        [&] {
            return AllShown(tiles) &&
                   ads->IsInterstitialReady(false, AdsController::AdNetworkType::ShowAllAvailableNetworks);
        },
        60));

    bool closed = false;
    AdsResult result = AdsResult::Failed;
    ads->ShowInterstitial(
        [&](AdsResult r) {
            closed = true;
            result = r;
        },
        true, AdsController::AdNetworkType::ShowAllAvailableNetworks,
        AdsController::AdNetworkType::ShowAllAvailableNetworks);
    // No frame has run since the call, so the tiles must be hidden by the time ShowInterstitial
    // returns.
    EXPECT_TRUE(NoneShown(tiles));
    // A view update that ends while the ad is up leaves the tile hidden.
    tiles[0]->ShowPromotion();
    bool stayedHidden = true;
    ASSERT_TRUE(PumpUntil(
        h,
        [&] {
            // Evaluated before the closed flag is returned, so the frame in which the ad closes is
            // checked too. One visible frame keeps the result false for good.
            stayedHidden = stayedHidden && NoneShown(tiles);
            return closed;
        },
        20));
    EXPECT_TRUE(stayedHidden);
    EXPECT_EQ(result, AdsResult::Finished);
    // The tile's flag may turn true later than the ad's callback. The tiles must stay hidden
    // through that gap, including the frame in which the flag is first seen.
    ASSERT_TRUE(PumpUntil(
        h,
        [&] {
            stayedHidden = stayedHidden && NoneShown(tiles);
            return tiles[0]->doesNotOtherAd;
        },
        10));
    EXPECT_TRUE(stayedHidden);
    // The second is counted from the flag and not from the ad's close. The tolerance of 0.1 leaves
    // room for frames of 0.02 s.
    const double allowed = engine::Time::realtimeSinceStartupAsDouble();
    ASSERT_TRUE(PumpUntil(
        h, [&] { return AllShown(tiles); }, 5));
    EXPECT_NEAR(engine::Time::realtimeSinceStartupAsDouble() - allowed, 1.0, 0.1);
}

TEST_F(PromoTilesTest, ATileEnabledAfterTheLoadFillsAtOnceAndAgainOneSecondLater) {
    Serve({{"Rickshaw Rally", "", "com.tarnwick.rally", "", true}});
    PointAtDescriptor();
    // The load finishes while no tile exists, so the tiles built later cannot rely on its report.
    CrossPromoController* c = CrossPromoController::Instance();
    ASSERT_TRUE(PumpUntil(
        h, [&] { return c->IsPromotionLoaded; }, 20));
    int passes = 0;
    // Added before the tiles exist, so it counts the passes they cause: three tiles give 3 on
    // enable, and their repeats a second later make 6.
    CrossPromoController::OnPromotionLoaded.Add(CrossPromoController::ImagesLoadedAction([&] { ++passes; }));
    std::vector<CrossPromoItemDisplayer*> tiles = BuildTiles(3);
    // Filled inside their enable: the picture is cached.
    EXPECT_TRUE(AllShown(tiles));
    EXPECT_EQ(passes, 3);
    h.Advance(1.1);  // the ads controller's answer (no ad up) asks again after 1 s
    EXPECT_EQ(passes, 6);
    EXPECT_TRUE(AllShown(tiles));

    for (CrossPromoItemDisplayer* t : tiles) t->gameObject()->SetActive(false);
    for (CrossPromoItemDisplayer* t : tiles) EXPECT_TRUE(t->isClosed);
    // Longer than the one-second repeat, so a request still pending after the disable would raise
    // the count above 6.
    h.Advance(2);
    EXPECT_EQ(passes, 6);
}

TEST_F(PromoTilesTest, ATileWhoseAppHasNoPictureStaysHiddenAndWaitsForTheLoad) {
    Serve({{"No Picture", server.Url("/gone.png"), "com.tarnwick.gone", "", true}});
    PointAtDescriptor();
    std::vector<CrossPromoItemDisplayer*> tiles = BuildTiles(2);
    // Waiting for the first image pass.
    EXPECT_EQ(CrossPromoController::OnPromotionLoaded.count(), 2u);
    // The load counts as finished even though its picture failed, so hidden tiles after this point
    // are not merely waiting.
    ASSERT_TRUE(PumpUntil(
        h, [&] { return CrossPromoController::Instance()->IsPromotionLoaded; }, 20));
    h.Advance(2);
    EXPECT_TRUE(NoneShown(tiles));
    EXPECT_EQ(CrossPromoController::OnPromotionLoaded.count(), 0u);  // each handler removed itself
    EXPECT_TRUE(h.HasLog("SelfCrossPromo: Failded to load image", engine::LogLevel::Error));
}

TEST_F(PromoTilesTest, DisableAdsHidesEveryTileAndTheSwitchHoldsAfterARestart) {
    Serve({{"Rickshaw Rally", "", "com.tarnwick.rally", "", true}});
    PointAtDescriptor();
    std::vector<CrossPromoItemDisplayer*> tiles = BuildTiles(2);
    ASSERT_TRUE(PumpUntil(
        h, [&] { return AllShown(tiles); }, 20));
    CrossPromoController::Instance()->DisableAds();
    EXPECT_TRUE(NoneShown(tiles));
    for (CrossPromoItemDisplayer* t : tiles) {
        // Hiding is not enough: the picture is dropped and the button loses its listeners, so a
        // press could no longer open a link.
        EXPECT_EQ(t->image->sprite, nullptr);
        EXPECT_EQ(t->playButton->onClick.listenerCount(), 0);
    }
    h.Advance(2);
    EXPECT_TRUE(NoneShown(tiles));

    h.Restart();
    UseBuildSettings(h, server.Url(""), {});
    // A higher version with a new title gives the restarted run fresh content to fetch, rather
    // than a repeat of what the first run had.
    Serve({{"Rickshaw Rally 2", "", "com.tarnwick.rally", "", true}}, 2);
    PointAtDescriptor();
    const int before = server.requests("/d.json");
    tiles = BuildTiles(2);
    EXPECT_FALSE(CrossPromoController::Instance()->showAds);
    // Seeing the request shows that the descriptor is still fetched with ads off. The tiles
    // therefore stay hidden because of the stored switch, not for want of data.
    ASSERT_TRUE(PumpUntil(
        h, [&] { return server.requests("/d.json") > before; }, 10));
    h.Advance(3);
    EXPECT_TRUE(NoneShown(tiles));
}

}  // namespace

// The ads layer as the shipped scenes carry it: which screens request or withdraw the top
// banner, make room for it, show the rectangle banner, offer the countdown interstitial and
// hold the resume ad; and that the banner, where it shows, covers no control and no text.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "content/BuildList.h"
#include "game/career/GameManager.h"
#include "game/shell/PrivacyOptionsEntry.h"
#include "platform/engine.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Screen.h"
#include "platform/engine/ui/Text.h"
#include "platform/primary_ads.h"
#include "services/ads/AdmobOpenAppAd.h"
#include "services/ads/AdsController.h"
#include "services/ads/BannerPanel.h"
#include "services/ads/BannerSpaceObject.h"
#include "services/ads/FrequentInterstitial.h"
#include "services/ads/HideBanner.h"
#include "services/ads/ReactBanner.h"
#include "services/ads/ReactBannerHide.h"
#include "services/ads/ShowBanner.h"
#include "services/ads/ShowInterstitial.h"
#include "services/ads/UseOfAds.h"
#include "services/remote/UseOfRemoteConfig.h"
#include "services/runtime/MemoryAdvisorDialog.h"
#include "services/tutorial/TutorialView.h"
#include "tests/services/ads/AdsTestSupport.h"
#include "tests/support/Harness.h"

using namespace engine;
using ads_test::AdvanceUntil;
using Tarnwick::Ads::AdsController;

namespace {

// Passing true includes inactive objects, so a component on a closed panel counts as well. The set
// records presence only, so two of a kind look the same as one.
template <class T>
void Note(std::set<std::string>& found, const char* name) {
    if (!FindObjectsOfType<T>(true).empty()) found.insert(name);
}

std::set<std::string> AdComponents() {
    std::set<std::string> found;
    Note<BannerPanel>(found, "BannerPanel");
    Note<BannerSpaceObject>(found, "BannerSpaceObject");
    Note<ShowBanner>(found, "ShowBanner");
    Note<HideBanner>(found, "HideBanner");
    Note<ShowInterstitial>(found, "ShowInterstitial");
    Note<UseOfAds>(found, "UseOfAds");
    Note<Tarnwick::Ads::AdNetworks::AdmobOpenAppAd>(found, "AdmobOpenAppAd");
    Note<Tarnwick::Ads::FrequentInterstitial>(found, "FrequentInterstitial");
    Note<Tarnwick::Ads::ReactBanner>(found, "ReactBanner");
    Note<Tarnwick::Ads::ReactBannerHide>(found, "ReactBannerHide");
    Note<UseOfRemoteConfig>(found, "UseOfRemoteConfig");
    Note<Tarnwick::Quality::MemoryAdvisorDialog>(found, "MemoryAdvisorDialog");
    Note<PrivacyOptionsEntry>(found, "PrivacyOptionsEntry");
    return found;
}

// Sandbox rectangles start at the top left; the UI's at the bottom left.
Rect FromTop(const Rect& r) {
    // For example, on a screen 720 high, a rectangle 50 high at the very top has y = 0 on input
    // and 720 - 0 - 50 = 670 on output. The size and x stay the same.
    return {r.x, static_cast<float>(Screen::height()) - r.y - r.height, r.width, r.height};
}

// The comparisons are strict, so rectangles that merely share an edge do not overlap: with a
// spanning x 0 to 100 and b starting at 100, 100 < 100 fails.
bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// The tutorial is left out of the coverage checks, whichever object below its view the component
// sits on.
bool InTutorial(const Component* c) {
    return c->gameObject()->GetComponentInParent<Tarnwick::Tutorial::TutorialView>() != nullptr;
}

// Used for failure messages only. Values are rounded to whole pixels, so a miss of a fraction of a
// pixel may not show in the text.
std::string Describe(const Rect& r) {
    char text[96];
    std::snprintf(text, sizeof text, "(%.0f, %.0f, %.0f x %.0f)", r.x, r.y, r.width, r.height);
    return text;
}

TEST(SceneAdsTest, EachSceneCarriesTheAdComponentsOfItsScreen) {
    using Set = std::set<std::string>;
    const Set shown{"BannerPanel", "BannerSpaceObject", "ShowBanner"};
    const std::pair<const char*, Set> expected[] = {
        {"StartUp", {"AdmobOpenAppAd", "UseOfRemoteConfig"}},
        {"MainMenu",
         {"BannerPanel", "BannerSpaceObject", "ShowBanner", "AdmobOpenAppAd", "FrequentInterstitial",
          "MemoryAdvisorDialog", "PrivacyOptionsEntry"}},
        {"CarSelection", shown},
        {"LevelSelection", shown},
        {"GamePlay", {"HideBanner", "ReactBanner"}},
        {"Rozarov Edazo", {"HideBanner"}},
        {"LuckyWheel", {}},
        {"SlotMachine", {}},
        {"TreasureHunt", {}},
        {"physics-demo", {}},
        {"showroom-lineup", {}},
    };
    engine::testing::Harness first;
    content::InstallBuildList();
    ASSERT_EQ(SceneManager::buildList().size(), std::size(expected))
        << "a scene of the build list is not listed here";
    for (const auto& [scene, components] : expected) {
        SCOPED_TRACE(scene);
        engine::testing::Harness h;
        content::InstallBuildList();
        h.LoadScene(scene);
        EXPECT_EQ(AdComponents(), components);
    }
}

// At the window sizes and densities given (the banner is at least 50 dp high, taller than the
// room the screen's height alone asks for at 440 dpi): the banner of each screen that shows it
// lies in the strip made for it, clear of every control and text of the screen (open or not
// yet open), and the strip shows only while the banner does.
TEST(SceneAdsTest, TopBannerCoversNoControlAndNoText) {
    struct Size {
        int width, height;
        float dpi;
    };
    for (Size size : {Size{1280, 720, 96}, Size{1920, 1080, 96}, Size{1280, 720, 160}, Size{1920, 1080, 160},
                      Size{1920, 1080, 440}, Size{960, 540, 240}}) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height) + " at " +
                     std::to_string(static_cast<int>(size.dpi)) + " dpi");
        engine::testing::Harness h;
        content::InstallBuildList();
        ads_test::SetCountry("in");
        ads_test::ConfigureSandbox(R"({"initialization": {"latency": 0.1},
            "consent": {"required": false, "updateLatency": 0}, "units": {"default": {"latency": 0.2}}})");
        Screen::SetResolution(size.width, size.height);
        Screen::SetDpi(size.dpi);
        h.LoadScene("MainMenu");
        AdsController* ads = AdsController::Instance();
        ASSERT_TRUE(AdvanceUntil(
            h, [&] { return ads->objAdmob()->IsInitialized() && ads->objAdmob()->IsBannerLoaded(); }, 60));
        for (const char* scene : {"MainMenu", "CarSelection", "LevelSelection"}) {
            SCOPED_TRACE(scene);
            h.LoadScene(scene);  // the networks' start withdrew the first screen's request
            auto banners = [] { return primary_ads::Sandbox::Get().VisibleBanners(); };
            // Until the banner is on screen there is no empty dark strip.
            for (BannerPanel* p : FindObjectsOfType<BannerPanel>()) {
                if (banners().empty()) {
                    EXPECT_EQ(p->rectTransform->screenRect().height, 0.0f);
                }
            }
            ASSERT_TRUE(AdvanceUntil(
                h, [&] { return banners().size() == 1; }, 5))
                << "the screen requests the banner";
            h.Frame();  // the strip follows the banner on screen from the next frame
            const Rect banner = FromTop(banners()[0].rect);

            RectTransform* strip = nullptr;
            for (BannerPanel* p : FindObjectsOfType<BannerPanel>()) strip = p->rectTransform.get();
            ASSERT_NE(strip, nullptr);
            const Rect room = strip->screenRect();
            EXPECT_LE(room.y, banner.y + 0.5f)
                << "strip " << Describe(room) << ", banner " << Describe(banner);
            EXPECT_GE(room.y + room.height, banner.y + banner.height - 0.5f);

            int checked = 0;
            for (Button* b : FindObjectsOfType<Button>(true)) {
                if (InTutorial(b)) continue;
                ++checked;
                const Rect r = b->gameObject()->GetComponent<RectTransform>()->screenRect();
                EXPECT_FALSE(Overlap(r, banner)) << "button " << b->name() << " " << Describe(r);
            }
            for (Text* t : FindObjectsOfType<Text>(true)) {
                if (InTutorial(t) || t->text.empty()) continue;
                ++checked;
                EXPECT_FALSE(Overlap(t->rectTransform()->screenRect(), banner))
                    << "text " << t->name() << " '" << t->text << "' "
                    << Describe(t->rectTransform()->screenRect());
            }
            EXPECT_GT(checked, 3);
        }
    }
}

// The career pause panel shows the rectangle banner (300 x 250 dp, never scaled) clear of every
// one of its buttons and texts, all of them on the screen, at each window size and density; the
// level keeps the top banner withdrawn. Where the banner cannot be on the screen at all it is
// not shown. The sizes change while the panel is up, so the layout follows the screen; resuming
// takes the rectangle away.
TEST(SceneAdsTest, PausePanelKeepsTheRectangleBannerClearOfItsButtonsAtEveryDensity) {
    engine::testing::Harness h;
    content::InstallBuildList();
    ads_test::SetCountry("in");
    ads_test::ConfigureSandbox(R"({"initialization": {"latency": 0.1},
        "consent": {"required": false, "updateLatency": 0}, "units": {"default": {"latency": 0.2}}})");
    Screen::SetResolution(1280, 720);
    Screen::SetDpi(160);
    h.LoadScene("GamePlay");
    AdsController* ads = AdsController::Instance();
    ASSERT_TRUE(AdvanceUntil(
        h, [&] { return ads->objAdmob()->IsInitialized(); }, 60));
    h.Advance(3);
    GameManager* gm = GameManager::instance.get();
    ASSERT_NE(gm, nullptr);
    gm->Pause();
    auto banners = [] { return primary_ads::Sandbox::Get().VisibleBanners(); };
    struct Size {
        int width, height;
        float dpi;
        bool shown;
    };
    const Size sizes[] = {
        {1280, 720, 160, true},  {1280, 720, 240, true},  {1280, 720, 440, true},  {1920, 1080, 160, true},
        {1920, 1080, 240, true}, {1920, 1080, 440, true}, {960, 540, 160, true},   {960, 540, 240, true},
        {960, 540, 440, false},  // 688 px high on a 540 px screen
        {1280, 720, 320, true},  {1280, 800, 440, true},  {2400, 1080, 440, true},
    };
    for (const Size& size : sizes) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height) + " at " +
                     std::to_string(static_cast<int>(size.dpi)) + " dpi");
        Screen::SetResolution(size.width, size.height);
        Screen::SetDpi(size.dpi);
        h.Advance(0.5);
        if (!size.shown) {
            EXPECT_TRUE(banners().empty());
            continue;
        }
        ASSERT_TRUE(AdvanceUntil(
            h, [&] { return banners().size() == 1; }, 5));
        EXPECT_FALSE(ads->bannerRequested()) << "only the rectangle banner, in a level";
        const Rect rectangle = FromTop(banners()[0].rect);
        EXPECT_NEAR(rectangle.width, 300 * size.dpi / 160, 0.5f) << "the banner as the network shows it";
        const Rect screen{0, 0, static_cast<float>(size.width), static_cast<float>(size.height)};
        int buttons = 0;
        for (Button* b : gm->Pausepanel->GetComponentsInChildren<Button>()) {
            ++buttons;
            const Rect r = b->GetComponent<RectTransform>()->screenRect();
            EXPECT_FALSE(Overlap(r, rectangle))
                << b->name() << " " << Describe(r) << " under the banner " << Describe(rectangle);
            EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.xMax() <= screen.width && r.yMax() <= screen.height)
                << b->name() << " " << Describe(r) << " off the screen";
        }
        EXPECT_EQ(buttons, 3);
        for (Text* t : gm->Pausepanel->GetComponentsInChildren<Text>()) {
            if (t->text.empty()) continue;
            EXPECT_FALSE(Overlap(t->rectTransform()->screenRect(), rectangle)) << "text '" << t->text << "'";
        }
    }
    gm->Resume();
    h.Advance(1.5);
    EXPECT_TRUE(banners().empty());
    EXPECT_FALSE(ads->bannerRequested());
    Screen::SetDpi(160);
}

}  // namespace

/*
 * Runs the main menu in an engine harness and checks its cash label, offer panel, video rewards,
 * links and exit. Open() stores the cash, builds the menu with its label and hidden panel, and
 * runs one frame so that the menu starts. Ad requests are read from the log, and video results are
 * handed straight to Callback(), so no ad has to play.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "game/shell/MainMenu.h"
#include "platform/engine.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "services/core/IdsAndConstants.h"
#include "tests/support/Harness.h"

using namespace engine;

namespace {

class MainMenuTest : public ::testing::Test {
protected:
    engine::testing::Harness h;
    MainMenu* menu = nullptr;
    SceneObject* panel = nullptr;

    void Open(int storedCash) {
        // Stored before the frame below, because the menu fills its cash label when it starts.
        Settings::SetInt("Cash", storedCash);
        menu = SceneObject::Create("MainMenu")->AddComponent<MainMenu>();
        menu->cash = SceneObject::Create("Cash")->AddComponent<Text>();
        panel = SceneObject::Create("RewardedPanel");
        menu->rewardedPanel = panel->AddComponent<Image>();
        panel->SetActive(false);
        h.Frame();
    }
};

TEST_F(MainMenuTest, StartShowsCashHidesTheDriverAndAsksForARewardedAd) {
    // A static flag that outlives any one menu; set to true first so that the false below must
    // come from the menu's start.
    MainMenu::driver = true;  // a career level was played before
    Open(250);
    EXPECT_FALSE(MainMenu::driver);
    EXPECT_EQ(menu->cash->text, "250");
    EXPECT_EQ(h.CountLogs("ShellAds: LoadRewarded"), 1);
}

TEST_F(MainMenuTest, OfferPanelOpensAndLoadsAnAd) {
    Open(0);
    menu->SowRewardedPanel();
    EXPECT_TRUE(panel->activeSelf());
    // One load comes from the menu's start and one from opening the panel.
    EXPECT_EQ(h.CountLogs("ShellAds: LoadRewarded"), 2);
    menu->WatchRewardedVideo();
    EXPECT_TRUE(h.HasLog("ShellAds: ShowRewardAd(checkDelay)"));
}

struct RewardCase {
    const char* name;
    AdsResult result;
    int cashAfter;
    bool panelOpen;
    int rewardedLoads;  // including the one at start
};

class MainMenuRewardTest : public MainMenuTest, public ::testing::WithParamInterface<RewardCase> {};

TEST_P(MainMenuRewardTest, OnlyAFinishedVideoPays) {
    const RewardCase& c = GetParam();
    Open(70);
    menu->SowRewardedPanel();
    // Drops the loads logged by Open() and the panel, so the count below covers Callback() alone:
    // 1 after a finished video, 0 otherwise.
    h.ClearLogs();
    menu->Callback(c.result);
    EXPECT_EQ(Settings::GetInt("Cash"), c.cashAfter);
    EXPECT_EQ(menu->cash->text, std::to_string(c.cashAfter));
    EXPECT_EQ(panel->activeSelf(), c.panelOpen);
    EXPECT_EQ(h.CountLogs("ShellAds: LoadRewarded"), c.rewardedLoads);
}

INSTANTIATE_TEST_SUITE_P(Results, MainMenuRewardTest,
                         ::testing::Values(RewardCase{"Finished", AdsResult::Finished, 1070, false, 1},
                                           RewardCase{"Skipped", AdsResult::Skipped, 70, true, 0},
                                           RewardCase{"Failed", AdsResult::Failed, 70, true, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// Each finished video adds 1000, so the cash goes from 0 to 1000 to 2000, and the panel need not
// be open.
TEST_F(MainMenuTest, TwoFinishedVideosPayTwice) {
    Open(0);
    menu->Callback(AdsResult::Finished);
    menu->Callback(AdsResult::Finished);
    EXPECT_EQ(Settings::GetInt("Cash"), 2000);
}

TEST_F(MainMenuTest, LinksOpenTheBuildSettingsAddresses) {
    Open(0);
    menu->RateUs();
    menu->MoreGames();
    menu->Privacy();
    const auto& opened = Application::openedUrls();
    // An ASSERT, because the indexing below would run past the end of a shorter list.
    ASSERT_EQ(opened.size(), 3u);
    EXPECT_EQ(opened[0], IdsAndConstants::storePageLink());
    EXPECT_EQ(opened[1], IdsAndConstants::developerPageLink());
    EXPECT_EQ(opened[2], IdsAndConstants::privacyPolicyLink());
    // Two empty addresses would also compare equal, so this shows that the first check means
    // something.
    EXPECT_FALSE(opened[0].empty());
}

// The standard programs "true" and "false" exit at once with success and failure, standing in for
// an opener that works and one that fails; the third path can't be started at all.
struct OpenerCase {
    const char* name;
    const char* program;  // the desktop's link opener
    bool toast;
};

class MainMenuLinkTest : public MainMenuTest, public ::testing::WithParamInterface<OpenerCase> {};

// A link that starts no browser used to be a tap that did nothing at all.
TEST_P(MainMenuLinkTest, ALinkThatOpensNoBrowserSaysSo) {
    Open(0);
    Application::SetHeadless(false);
    Application::SetUrlOpener(GetParam().program);
    menu->Privacy();
    // The opener's outcome shows up only in a later frame, so this polls up to 100 times with 10
    // ms sleeps, about a second. The case without a toast uses up the whole wait.
    for (int k = 0; k < 100 && !h.HasLog("Toast: "); ++k) {
        usleep(10000);
        h.Frame();
    }
    // Any toast ends the loop, but only this exact text counts.
    EXPECT_EQ(h.HasLog(std::string("Toast: ") + MainMenu::kNoBrowserToast, LogLevel::Info), GetParam().toast);
}

INSTANTIATE_TEST_SUITE_P(Openers, MainMenuLinkTest,
                         ::testing::Values(OpenerCase{"BrowserStarts", "true", false},
                                           OpenerCase{"NoBrowser", "false", true},
                                           OpenerCase{"NoOpener", "/nonexistent/xdg-open", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainMenuTest, ExitQuits) {
    Open(0);
    // Checked first, so that the request seen below must come from Exit().
    EXPECT_FALSE(Application::quitRequested());
    menu->Exit();
    EXPECT_TRUE(Application::quitRequested());
}

}  // namespace

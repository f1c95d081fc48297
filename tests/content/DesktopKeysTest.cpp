// The desktop keys of every screen, on the shipped scenes: Enter/Space press the main button of
// the panel on top, Esc (and P) pause and close, the showroom pages with the arrows, and the
// touch controls step aside once the keyboard is used.
#include <gtest/gtest.h>

#include "content/BuildList.h"
#include "content/common/TouchControls.h"
#include "game/career/GameManager.h"
#include "game/career/againTimer.h"
#include "game/endless/RunSummary.h"
#include "game/endless/myGameController.h"
#include "game/endless/myPlayerMoves.h"
#include "game/shell/CarSelectionScreen.h"
#include "game/shell/MenuManager.h"
#include "game/shell/ShowroomTutorial.h"
#include "platform/engine.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/UIAutomation.h"
#include "platform/vehicle.h"
#include "services/tutorial/TutorialView.h"
#include "tests/support/Harness.h"

using namespace engine;

namespace {

class DesktopKeysTest : public ::testing::Test {
protected:
    engine::testing::Harness h;
    void SetUp() override { content::InstallBuildList(); }

    // A key pressed for one frame and let go, as a player taps it.
    void Key(KeyCode key) {
        Input::FeedKey(key, true);
        h.Frame();
        Input::FeedKey(key, false);
        h.Frame();
    }
    std::string Showing() const { return SceneManager::GetActiveScene()->name; }
};

TEST_F(DesktopKeysTest, EscapeAndPPauseTheEndlessRunAndCloseThePanelAgain) {
    h.LoadScene("Rozarov Edazo");
    h.Frame();
    auto* gm = FindObjectOfType<myGameController>();
    ASSERT_NE(gm, nullptr);
    for (KeyCode key : {KeyCode::Escape, KeyCode::P}) {
        Key(key);
        EXPECT_TRUE(gm->PausePan->activeSelf()) << static_cast<int>(key);
        EXPECT_EQ(Time::timeScale(), 0.0f);
        // The pause panel covers the boost button: its key does nothing meanwhile.
        Key(KeyCode::UpArrow);
        EXPECT_FALSE(gm->useBoost);
        Key(key);  // closes the panel, and is not taken by the pause button it uncovers
        EXPECT_FALSE(gm->PausePan->activeSelf());
        EXPECT_EQ(Time::timeScale(), 1.0f);
    }
    Key(KeyCode::UpArrow);  // boost has a key of its own
    EXPECT_TRUE(gm->useBoost);
    EXPECT_TRUE(FindObjectOfType<myPlayerMoves>()->doubleSpeed);
}

TEST_F(DesktopKeysTest, TheEndlessEndPanelTellsTheRunAndEnterRetries) {
    h.LoadScene("Rozarov Edazo");
    h.Advance(3.0);
    auto* gm = FindObjectOfType<myGameController>();
    gm->pickCoin();
    gm->pickCoin();
    gm->Fuel->SetFillAmount(0.0f);
    h.Frame();
    h.Frame();
    ASSERT_TRUE(gm->FailPanl->activeSelf());
    auto* summary = FindObjectOfType<RunSummary>();
    ASSERT_NE(summary, nullptr);
    ASSERT_TRUE(summary->told());
    EXPECT_EQ(summary->coins->text, "COINS THIS RUN  +20");
    const int metres = Settings::GetInt(RunSummary::kBestKey, 0);
    EXPECT_GT(metres, 50);  // three seconds at the starting speed
    EXPECT_NE(summary->distance->text.find(std::to_string(metres) + " m  in  0:03"), std::string::npos)
        << summary->distance->text;
    EXPECT_EQ(summary->best->text, "NEW BEST RUN!");
    // RETRY and HOME sit on a solid card, in solid colours.
    for (const char* name : {"Retry", "Home"}) {
        Button* b = nullptr;
        for (Button* c : FindObjectsOfType<Button>())
            if (c->name() == name && c->transform()->IsChildOf(*gm->FailPanl->transform())) b = c;
        ASSERT_NE(b, nullptr) << name;
        EXPECT_EQ(b->GetComponent<Image>()->color.a, 1.0f) << name;
        EXPECT_TRUE(UIAutomation::IsReachable(*b)) << name;
    }

    const Ref<myGameController> before = gm;  // a freed object's address may come back
    Key(KeyCode::Return);
    h.Frame();
    auto* fresh = FindObjectOfType<myGameController>();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(before.get(), nullptr);  // the run was reloaded, not resumed
    EXPECT_FALSE(fresh->FailPanl->activeSelf());
    // A shorter run keeps the best one, which outlives the launch.
    h.Advance(1.0);
    fresh->Fuel->SetFillAmount(0.0f);
    h.Frame();
    h.Frame();
    EXPECT_EQ(FindObjectOfType<RunSummary>()->best->text, "BEST RUN  " + std::to_string(metres) + " m");
    h.Restart();
    EXPECT_EQ(Settings::GetInt(RunSummary::kBestKey, 0), metres);
}

TEST_F(DesktopKeysTest, CareerKeysStartPauseResumeAndSoundTheHorn) {
    MenuManager::checklevel = 0;
    h.LoadScene("GamePlay");
    h.Frame();
    GameManager* gm = GameManager::instance.get();
    ASSERT_NE(gm, nullptr);
    Key(KeyCode::Return);
    EXPECT_FALSE(gm->statement->activeSelf());
    EXPECT_TRUE(gm->timescript->gameObject()->activeSelf());
    Key(KeyCode::Escape);
    EXPECT_TRUE(gm->Pausepanel->activeSelf());
    EXPECT_FLOAT_EQ(Time::timeScale(), 1e-7f);
    Key(KeyCode::Escape);
    EXPECT_FALSE(gm->Pausepanel->activeSelf());
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);

    Input::FeedKey(KeyCode::H, true);
    h.Frame();
    h.Frame();
    EXPECT_TRUE(gm->horn->isPlaying());
    Input::FeedKey(KeyCode::H, false);
    h.Frame();
    h.Frame();
    EXPECT_FALSE(gm->horn->isPlaying());
}

TEST_F(DesktopKeysTest, TouchControlsFadeOnTheKeyboardAndReturnOnAPress) {
    MenuManager::checklevel = 0;
    h.LoadScene("GamePlay");
    h.Frame();
    Key(KeyCode::Return);
    auto* touch = FindObjectOfType<content::TouchControls>();
    ASSERT_NE(touch, nullptr);
    SceneObject* pedal = FindObject("Accelerator");
    ASSERT_NE(pedal, nullptr);
    EXPECT_TRUE(touch->faded());
    h.Advance(0.5);
    EXPECT_EQ(pedal->GetComponent<Graphic>()->color.a, 0.0f);
    EXPECT_TRUE(touch->keyHints->activeSelf());
    // Still pressable where a player reaches for it; the press brings the controls back.
    const Vector2 at = UIAutomation::ScreenCenter(*pedal->GetComponent<RectTransform>());
    Input::FeedPointer(at, true);
    h.Advance(0.5);
    EXPECT_GT(GameManager::instance->Rickshaw->input.throttle, 0.0f);
    EXPECT_GT(pedal->GetComponent<Graphic>()->color.a, 0.5f);
    EXPECT_FALSE(touch->keyHints->activeSelf());
    Input::FeedPointer(at, false);
    h.Frame();
}

TEST_F(DesktopKeysTest, MenusTakeEnterForTheMainButtonAndEscapeForBack) {
    Settings::SetInt(ShowroomTutorial::kDoneKey, 1);
    h.LoadScene("MainMenu");
    h.Frame();
    Key(KeyCode::Return);
    h.Frame();
    ASSERT_EQ(Showing(), "CarSelection");
    h.Frame();
    auto* screen = FindObjectOfType<CarSelectionScreen>();
    Key(KeyCode::RightArrow);
    EXPECT_EQ(screen->selectedIndex, 1);
    Key(KeyCode::LeftArrow);
    Key(KeyCode::LeftArrow);
    EXPECT_EQ(screen->selectedIndex, 5);
    Key(KeyCode::RightArrow);
    Key(KeyCode::Return);  // SELECT on the owned vehicle 0
    h.Frame();
    ASSERT_EQ(Showing(), "LevelSelection");
    h.Frame();
    Key(KeyCode::Escape);
    h.Advance(0.3);
    ASSERT_EQ(Showing(), "CarSelection");
    h.Frame();
    Key(KeyCode::Escape);
    h.Frame();
    EXPECT_EQ(Showing(), "MainMenu");
}

TEST_F(DesktopKeysTest, EscapeClosesAMiniGameOnTopAndNotTheScreenUnderIt) {
    for (const char* game : {"LuckyWheel", "SlotMachine", "TreasureHunt"}) {
        h.LoadScene("LevelSelection");
        SceneManager::LoadScene(game, LoadSceneMode::Additive);
        Time::SetTimeScale(0.0f);  // as the ads controller stops the game under it
        h.Frame();
        h.Frame();
        ASSERT_NE(SceneManager::GetSceneByName(game), nullptr) << game;
        Key(KeyCode::Escape);  // the level selection's BACK takes Esc too, but lies under the game
        h.Frame();
        EXPECT_EQ(SceneManager::GetSceneByName(game), nullptr) << game;
        EXPECT_EQ(Showing(), "LevelSelection") << game;
        EXPECT_FALSE(FindObject("LoadingPanel")) << game;
    }
}

}  // namespace

namespace {

// The showroom's first-visit guide on the shipped scene, from a fresh install.
class ShowroomGuideTest : public DesktopKeysTest {
protected:
    CarSelectionScreen* screen = nullptr;
    ShowroomTutorial* guide = nullptr;
    void Open() {
        h.LoadScene("CarSelection");
        h.Advance(1.6, 0.05);  // past the guide's start and the overlay's placement
        screen = FindObjectOfType<CarSelectionScreen>();
        guide = FindObjectOfType<ShowroomTutorial>();
        ASSERT_NE(guide, nullptr);
    }
    Button* Control(const std::string& name) {
        for (Button* c : FindObjectsOfType<Button>())
            if (c->name() == name) return c;
        return nullptr;
    }
    void Tap(const std::string& name) {
        UIAutomation::Press(*Control(name));
        h.Frame();
        h.Frame();
    }
};

TEST_F(ShowroomGuideTest, WithoutCashItLeadsBackToTheOwnedRickshawAndNeverStealsAPage) {
    Open();
    ASSERT_EQ(guide->step(), ShowroomTutorial::Step::Browse);
    Tap("PreviousVehicle");  // not the control the guide points at: blocked, and it says so
    EXPECT_EQ(screen->selectedIndex, 0);
    EXPECT_EQ(guide->step(), ShowroomTutorial::Step::Browse);
    EXPECT_EQ(guide->blockedTaps(), 1);
    Tap("NextVehicle");
    EXPECT_EQ(screen->selectedIndex, 1);
    h.Advance(0.7, 0.05);
    // $0 does not buy a $4000 rickshaw: no BUY step, but the way back to the free one.
    EXPECT_EQ(guide->step(), ShowroomTutorial::Step::Earn);
    EXPECT_TRUE(UIAutomation::IsReachable(*Control("PreviousVehicle")));
    EXPECT_FALSE(UIAutomation::IsReachable(*Control("Buy")));
    Tap("PreviousVehicle");
    EXPECT_EQ(screen->selectedIndex, 0);
    h.Advance(0.7, 0.05);
    EXPECT_EQ(guide->step(), ShowroomTutorial::Step::Exit);
    Key(KeyCode::Return);  // the key reaches the highlighted SELECT
    h.Frame();
    EXPECT_EQ(Showing(), "LevelSelection");
    EXPECT_TRUE(ShowroomTutorial::IsDone());
}

TEST_F(ShowroomGuideTest, WithEnoughCashItPointsAtBuyAndItsSkipButtonLeavesTheCashInSight) {
    Settings::SetInt("Cash", 5000);
    Open();
    Tap("NextVehicle");
    h.Advance(0.7, 0.05);
    EXPECT_EQ(guide->step(), ShowroomTutorial::Step::Buy);
    Button* skip = guide->view->skipTutorialButton.get();
    ASSERT_TRUE(skip->gameObject()->activeInHierarchy());
    const Rect skipRect = RectTransform::Of(skip->transform())->screenRect();
    for (const char* hud :
         {"CashBox", "Title", "Ratings", "NextVehicle", "PreviousVehicle", "Buy", "PriceBox"}) {
        SceneObject* o = FindObject(hud);
        ASSERT_NE(o, nullptr) << hud;
        EXPECT_FALSE(skipRect.Overlaps(RectTransform::Of(o->transform())->screenRect())) << hud;
    }
    Key(KeyCode::Return);
    EXPECT_EQ(Settings::GetInt("G1"), 1);
    EXPECT_EQ(guide->step(), ShowroomTutorial::Step::Exit);
}

}  // namespace

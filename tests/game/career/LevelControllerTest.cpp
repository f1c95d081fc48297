/*
 * Loads the GamePlay scene from the career rig and checks what its level controller does with it:
 * the start of a level, the fuel bar, the button operations and the countdown. Apart from the
 * format check, tests go through Play, which sets the level and runs the first frame, and then
 * call the controller's methods and advance the harness to see the effect. The stored vehicle
 * index is read at level start, so it is set before Play. The time limit is taken over later, by
 * StartTimer, so the countdown cases can still change it after Play.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/career/DummyCharacters.h"
#include "game/career/GameManager.h"
#include "game/career/againTimer.h"
#include "game/shell/MainMenu.h"
#include "game/shell/MenuManager.h"
#include "platform/engine/animation/Animator.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "platform/minimap.h"
#include "platform/vehicle.h"
#include "tests/support/CareerRig.h"

using namespace engine;
using career_test::InstallScenes;
using career_test::RigOptions;

namespace {

class LevelControllerTest : public ::testing::Test {
protected:
    engine::testing::Harness h;

    // The scenes are installed and the level index is set before the load, because the controller
    // picks its level as it starts. The returned pointer belongs to the scene just loaded; after
    // an operation that loads another scene, GameManager::instance has to be read again.
    GameManager* Play(int level, RigOptions options = {}) {
        InstallScenes(h, options);
        MenuManager::checklevel = level;
        h.LoadScene("GamePlay");
        h.Frame(0.02);  // starts, then one physics step
        return GameManager::instance.get();
    }
};

// ---------------------------------------------------------------- level start

TEST_F(LevelControllerTest, StartsTheChosenVehicleInThePickedLevelOnly) {
    Settings::SetInt("SelectedRCCVehicle", 2);
    // The flag is static and may still be true from an earlier test, so it is cleared to prove
    // that starting the level sets it.
    MainMenu::driver = false;
    GameManager* gm = Play(1);
    ASSERT_NE(gm, nullptr);
    EXPECT_TRUE(MainMenu::driver);

    // One vehicle, of the chosen template, registered, engine running, controllable.
    auto vehicles = FindObjectsOfType<vehicle::VehicleController>();
    ASSERT_EQ(vehicles.size(), 1u);
    EXPECT_EQ(vehicles[0]->templateIndex, 2);
    EXPECT_EQ(gm->Rickshaw.get(), vehicles[0]);
    EXPECT_EQ(gm->tuktuk_body.get(), vehicles[0]);
    EXPECT_EQ(vehicle::ActivePlayerVehicle(), vehicles[0]);
    EXPECT_TRUE(vehicles[0]->engineRunning());
    EXPECT_TRUE(vehicles[0]->canControl);

    EXPECT_FALSE(gm->Levels[0]->activeSelf());
    EXPECT_TRUE(gm->Levels[1]->activeSelf());
    EXPECT_FALSE(gm->Levels[2]->activeSelf());
    EXPECT_TRUE(gm->statement->activeSelf());
    EXPECT_FLOAT_EQ(gm->timetocomplete, 70.0f);
    EXPECT_EQ(gm->status->text, "status 1");
    EXPECT_EQ(gm->destination->text, "destination 1");
    EXPECT_EQ(gm->fare->text, "fare 1");
    EXPECT_EQ(minimap::Minimap::Current()->target.get(), vehicles[0]->transform());
    EXPECT_TRUE(DummyCharacters::instance);
}

TEST_F(LevelControllerTest, TheVehicleStandsAtTheStartPointBeforeTheFirstPhysicsStep) {
    GameManager* gm = Play(2);
    // One 0.02 s step of gravity and suspension at most since it was put there.
    Transform* start = gm->Positions[2]->transform();
    Transform* car = gm->Rickshaw->transform();
    // The limits leave room for the single step that has run: under ordinary gravity a body falls
    // about 4 mm in 0.02 s, far less than 5 cm.
    EXPECT_LT(Vector3::Distance(car->position(), start->position()), 0.05f);
    EXPECT_LT(Quaternion::Angle(car->rotation(), start->rotation()), 1.0f);
}

TEST_F(LevelControllerTest, AStoredVehicleIndexOutsideTheCatalogueFallsBackToTheFreeOne) {
    // No template has index 42. The controller must take template 0 and log a warning that names
    // the rejected value.
    Settings::SetInt("SelectedRCCVehicle", 42);
    GameManager* gm = Play(0);
    EXPECT_EQ(gm->Rickshaw->templateIndex, 0);
    EXPECT_TRUE(h.HasLog("SelectedRCCVehicle 42", LogLevel::Warning));
}

TEST_F(LevelControllerTest, TheFuelBarFollowsTheTankEveryPhysicsStep) {
    GameManager* gm = Play(0);
    Transform* frame = gm->fuelbar->transform()->parent();
    EXPECT_TRUE(frame->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(gm->fuelbar->fillAmount(), gm->Rickshaw->fuelTank);
    gm->Rickshaw->fuelTank = 0.3f;
    career_test::Steps(h, 1);
    EXPECT_FLOAT_EQ(gm->fuelbar->fillAmount(), 0.3f);
}

TEST_F(LevelControllerTest, AVehicleWithoutFuelConsumptionHidesTheFuelBar) {
    RigOptions noFuel;
    noFuel.fuel = false;
    GameManager* gm = Play(0, noFuel);
    EXPECT_FALSE(gm->fuelbar->transform()->parent()->gameObject()->activeSelf());
    const float before = gm->fuelbar->fillAmount();
    // With consumption off the bar is not just hidden but no longer written: the tank drops to 0.1
    // and the fill keeps its earlier value.
    gm->Rickshaw->fuelTank = 0.1f;
    career_test::Steps(h, 2);
    EXPECT_FLOAT_EQ(gm->fuelbar->fillAmount(), before);
}

// ---------------------------------------------------------------- operations

struct SceneChange {
    const char* name;
    void (GameManager::*operation)();
    int level;
    const char* scene;
    // The level index expected afterwards. Next raises it from 1 to 2, but on level 2, the last
    // one, it stays at 2 and the level selection opens.
    int levelAfter;
};

class LevelControllerSceneChangeTest : public LevelControllerTest,
                                       public ::testing::WithParamInterface<SceneChange> {};

TEST_P(LevelControllerSceneChangeTest, RestoresTheTimeScaleAndLoadsTheScene) {
    const SceneChange c = GetParam();
    GameManager* gm = Play(c.level);
    // Pausing first gives the operation a time scale to restore. It is checked before the next
    // frame, so the handler itself must reset it and not the scene load.
    gm->Pause();
    ASSERT_FLOAT_EQ(Time::timeScale(), 1e-7f);
    (gm->*c.operation)();
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    h.Frame();
    EXPECT_EQ(SceneManager::GetActiveScene()->name, c.scene);
    EXPECT_EQ(MenuManager::checklevel, c.levelAfter);
    if (std::string(c.scene) == "GamePlay") {
        // The load took effect in the frame before; this one lets the new controller start. From
        // here on gm belongs to the old scene and must not be used.
        h.Frame();
        ASSERT_TRUE(GameManager::instance);
        EXPECT_TRUE(GameManager::instance->Levels[static_cast<size_t>(c.levelAfter)]->activeSelf());
    }
}

INSTANTIATE_TEST_SUITE_P(Buttons, LevelControllerSceneChangeTest,
                         ::testing::Values(SceneChange{"Restart", &GameManager::Restart, 1, "GamePlay", 1},
                                           SceneChange{"Next", &GameManager::Next, 1, "GamePlay", 2},
                                           SceneChange{"Home", &GameManager::Home, 1, "CarSelection", 1},
                                           // After the last level Next returns to the level selection.
                                           SceneChange{"NextAfterLast", &GameManager::Next, 2,
                                                       "LevelSelection", 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LevelControllerTest, PauseSlowsTheGameClockAlmostToAStandstillAndResumeRestoresIt) {
    GameManager* gm = Play(0);
    gm->StartTimer();
    h.Frame();
    gm->Pause();
    EXPECT_TRUE(gm->Pausepanel->activeSelf());
    const float before = gm->timescript->time;
    // At a scale of 1e-7 ten seconds move the game clock by a millionth of a second, well inside
    // the tolerance.
    h.Advance(10.0);
    EXPECT_NEAR(gm->timescript->time, before, 1e-4f);
    gm->Resume();
    EXPECT_FALSE(gm->Pausepanel->activeSelf());
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    h.Advance(1.0);
    EXPECT_NEAR(gm->timescript->time, before - 1.0f, 0.05f);
}

TEST_F(LevelControllerTest, TheCoinNoticeIsHiddenTwoSecondsOfGameTimeAfterAPickup) {
    GameManager* gm = Play(0);
    gm->coinimg->SetActive(true);
    gm->close_coin_img();
    h.Advance(1.9);
    EXPECT_TRUE(gm->coinimg->activeSelf());
    h.Advance(0.2);
    EXPECT_FALSE(gm->coinimg->activeSelf());
}

TEST_F(LevelControllerTest, TheRotationAnimatorRunsForHalfASecond) {
    GameManager* gm = Play(0);
    auto* animator = gm->tuktuk_body->GetComponent<Animator>();
    // The animator must be off to begin with, or the check after PlayRotation would prove nothing.
    // 0.45 s and 0.55 s then bracket the half second.
    ASSERT_FALSE(animator->enabled());
    gm->PlayRotation();
    EXPECT_TRUE(animator->enabled());
    h.Advance(0.45);
    EXPECT_TRUE(animator->enabled());
    h.Advance(0.1);
    EXPECT_FALSE(animator->enabled());
}

TEST_F(LevelControllerTest, TheHornSoundsWhileHeld) {
    GameManager* gm = Play(0);
    gm->hornplay();
    h.Frame();
    EXPECT_TRUE(gm->horn->isPlaying());
    gm->hornstop();
    h.Frame();
    EXPECT_FALSE(gm->horn->isPlaying());
}

// ---------------------------------------------------------------- countdown

struct CountdownCase {
    float left;
    const char* text;
    // Also the expected value of the timer's once flag, which goes up together with the red text.
    bool red;
    bool failed;
};

class CountdownTest : public LevelControllerTest, public ::testing::WithParamInterface<CountdownCase> {};

TEST_P(CountdownTest, ShowsMinutesAndRoundedSeconds) {
    const CountdownCase c = GetParam();
    GameManager* gm = Play(0);
    gm->timetocomplete = c.left;
    gm->StartTimer();
    h.Frame(0.02);  // the countdown starts with the limit, shows it, then counts one frame
    EXPECT_EQ(gm->timescript->timerText->text, c.text);
    EXPECT_EQ(gm->timescript->timerText->color == Color::red(), c.red);
    EXPECT_EQ(gm->timescript->once, c.red);
    EXPECT_EQ(gm->failpanel->activeSelf(), c.failed);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, CountdownTest,
    ::testing::Values(CountdownCase{125.7f, "2:6", false, false}, CountdownCase{59.6f, "0:60", false, false},
                      CountdownCase{60.0f, "1:0", false, false}, CountdownCase{10.5f, "0:11", false, false},
                      CountdownCase{9.2f, "0:9", true, false}, CountdownCase{0.0f, "0:0", true, true},
                      CountdownCase{-3.4f, "0:-3", true, true}, CountdownCase{-0.3f, "0:0", true, true},
                      CountdownCase{-75.0f, "-1:-15", true, true}));

TEST_F(LevelControllerTest, TheCountdownRunsOnBelowZeroShowingTheFailurePanelEveryFrame) {
    GameManager* gm = Play(0);
    gm->timetocomplete = 1.0f;
    gm->StartTimer();
    h.Advance(1.5);
    EXPECT_TRUE(gm->failpanel->activeSelf());
    EXPECT_LT(gm->timescript->time, 0.0f);
    gm->failpanel->SetActive(false);
    h.Frame();
    EXPECT_TRUE(gm->failpanel->activeSelf());
    gm->timescript->time = -3.4f;
    h.Frame();
    EXPECT_EQ(gm->timescript->timerText->text, "0:-3");
    EXPECT_TRUE(gm->failpanel->activeSelf());
}

TEST_F(LevelControllerTest, TheCountdownWaitsForStartTimer) {
    GameManager* gm = Play(0);
    h.Advance(2.0);
    EXPECT_FALSE(gm->timescript->gameObject()->activeSelf());
    // The time stays 0 until StartTimer, as the limit of 60 is not taken over earlier.
    EXPECT_FLOAT_EQ(gm->timescript->time, 0.0f);
    gm->StartTimer();
    h.Frame();
    EXPECT_NEAR(gm->timescript->time, 60.0f, 0.05f);
    EXPECT_EQ(gm->timescript->timerText->color, Color::white());
}

TEST_F(LevelControllerTest, TheCountdownHoldsWhileAPanelItWaitsForIsUp) {
    GameManager* gm = Play(0);
    SceneObject* panel = SceneObject::Create("ReadMe");
    panel->SetActive(false);
    gm->timescript->holdWhileShown.emplace_back(panel);
    gm->StartTimer();
    h.Advance(1.0);
    panel->SetActive(true);
    h.Frame();
    const float held = gm->timescript->time;
    h.Advance(30.0);
    EXPECT_FLOAT_EQ(gm->timescript->time, held);
    EXPECT_EQ(gm->timescript->timerText->text, "0:" + againTimer::SecondsPart(held));
    panel->SetActive(false);
    h.Advance(1.0);
    EXPECT_NEAR(gm->timescript->time, held - 1.0f, 0.05f);
}

// Both formatters are static and need no scene. The halves matter: rounding to even would give 2
// and -2 for the last two checks.
TEST(CountdownFormatTest, MatchesTheLevelTimerWithoutAScene) {
    EXPECT_EQ(againTimer::MinutesPart(125.7f) + ":" + againTimer::SecondsPart(125.7f), "2:6");
    EXPECT_EQ(againTimer::SecondsPart(2.5f), "3");  // halves away from zero
    EXPECT_EQ(againTimer::SecondsPart(-2.5f), "-3");
}

}  // namespace

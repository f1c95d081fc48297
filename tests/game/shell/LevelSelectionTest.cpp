#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/shell/LevelSelection.h"
#include "game/shell/MenuManager.h"
#include "platform/engine.h"
#include "platform/engine/animation/Animator.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "tests/support/Harness.h"

using namespace engine;

namespace {

// Marks the scene it is built in, so a test can see which scene is showing.
class SceneMark : public Behaviour {};

// A level selection screen as a scene lays it out: level objects with a button, an animator
// (off) and, as second child, the lock icon; a loading panel with its bar; a cash label.
struct Screen {
    LevelSelection* selection = nullptr;
    std::vector<SceneObject*> levels;

    static Screen Build(int levelCount) {
        Screen s;
        s.selection = SceneObject::Create("LevelSelection")->AddComponent<LevelSelection>();
        for (int i = 0; i < levelCount; ++i) {
            SceneObject* level = SceneObject::Create("Level" + std::to_string(i + 1));
            level->AddComponent<Button>();
            level->AddComponent<Animator>()->SetEnabled(false);
            SceneObject::Create("Label", level->transform());
            SceneObject::Create("Lock", level->transform());
            s.selection->Levels.push_back(level);
            s.levels.push_back(level);
        }
        SceneObject* panel = SceneObject::Create("LoadingPanel");
        panel->SetActive(false);
        s.selection->LoadingPanel = panel;
        s.selection->loadingbar = SceneObject::Create("Bar", panel->transform())->AddComponent<Image>();
        s.selection->cash = SceneObject::Create("Cash")->AddComponent<Text>();
        return s;
    }

    bool Interactable(int i) const { return levels[i]->GetComponent<Button>()->interactable; }
    bool LockShown(int i) const { return levels[i]->transform()->children()[1]->gameObject()->activeSelf(); }
    bool Highlighted(int i) const { return levels[i]->GetComponent<Animator>()->enabled(); }
};

struct UnlockCase {
    const char* name;
    bool stored;
    int unlockLevels;  // stored value when `stored`
    int buttons;
    int expectedUnlocked;
};

class LevelSelectionUnlockTest : public ::testing::TestWithParam<UnlockCase> {
protected:
    engine::testing::Harness h;
};

TEST_P(LevelSelectionUnlockTest, ButtonsFollowTheStoredProgress) {
    const UnlockCase& c = GetParam();
    if (c.stored) Settings::SetInt("UnlockLevels", c.unlockLevels);
    Screen s = Screen::Build(c.buttons);
    h.Frame();

    EXPECT_EQ(Settings::GetInt("UnlockLevels"), c.expectedUnlocked);
    EXPECT_EQ(s.selection->currentlevel, c.expectedUnlocked);
    for (int i = 0; i < c.buttons; ++i) {
        const bool unlocked = i < c.expectedUnlocked;
        EXPECT_EQ(s.Interactable(i), unlocked) << "level " << i;
        EXPECT_EQ(s.LockShown(i), !unlocked) << "level " << i;
        EXPECT_EQ(s.Highlighted(i), i == c.expectedUnlocked - 1) << "level " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, LevelSelectionUnlockTest,
                         ::testing::Values(UnlockCase{"NoStoredProgress", false, 0, 10, 1},
                                           UnlockCase{"StoredZero", true, 0, 10, 1},
                                           UnlockCase{"StoredNegative", true, -4, 10, 1},
                                           UnlockCase{"ThreeOfTen", true, 3, 10, 3},
                                           UnlockCase{"AllTen", true, 10, 10, 10},
                                           UnlockCase{"FiftyClampedToTen", true, 50, 10, 10}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LevelSelectionScreenTest, CashLabelShowsTheStoredCashAtStart) {
    engine::testing::Harness h;
    Settings::SetInt("Cash", 4321);
    Screen s = Screen::Build(3);
    h.Frame();
    EXPECT_EQ(s.selection->cash->text, "4321");
}

// The loading routine against real asynchronous loads: the level selection scene, the two
// modes and the showroom, each marked so the test sees which one is showing.
class LoadingRoutineTest : public ::testing::Test {
protected:
    engine::testing::Harness h;
    Screen screen;

    void SetUp() override {
        auto mark = [](Scene&) { SceneObject::Create("Mark")->AddComponent<SceneMark>(); };
        h.SetBuildList({{"LevelSelection", [this](Scene&) { screen = Screen::Build(10); }},
                        {"GamePlay", mark},
                        {"Rozarov Edazo", mark},
                        {"CarSelection", mark}});
        h.LoadScene("LevelSelection");
        h.Frame();  // Start
    }
    std::string Showing() const { return SceneManager::GetActiveScene()->name; }
};

TEST_F(LoadingRoutineTest, BarGrowsEachFrameAndTheLevelShowsOnlyOnceTheBarReachedTheMark) {
    Settings::SetInt("UnlockLevels", 10);
    screen.selection->SelectLevel(4);
    EXPECT_EQ(MenuManager::checklevel, 4);
    EXPECT_TRUE(screen.selection->LoadingPanel->activeSelf());
    EXPECT_TRUE(h.HasLog("ShellAds: ShowInterstitial"));

    Image* bar = screen.selection->loadingbar.get();
    h.Frame();  // first step waits; the second starts the load, empties the bar and adds once
    EXPECT_FLOAT_EQ(bar->fillAmount(), LevelSelection::kBarStep);

    // The data is in after a few frames, but the level waits for the bar.
    for (int additions = 2; additions <= 105; ++additions) {
        h.Frame();
        ASSERT_EQ(Showing(), "LevelSelection") << "after " << additions << " additions";
        ASSERT_LT(bar->fillAmount(), 0.95f);
    }
    h.Frame();  // the 106th addition reaches the mark and allows activation
    EXPECT_EQ(Showing(), "LevelSelection");
    EXPECT_GE(bar->fillAmount(), 0.95f);
    EXPECT_NEAR(bar->fillAmount(), 0.954f, 1e-4f);

    h.Frame();  // the next frame's scene-loading step shows it
    EXPECT_EQ(Showing(), "GamePlay");
    EXPECT_NE(FindObjectOfType<SceneMark>(), nullptr);
    EXPECT_EQ(FindObjectOfType<LevelSelection>(), nullptr);
    EXPECT_EQ(MenuManager::checklevel, 4);
}

TEST_F(LoadingRoutineTest, BarStartsEmptyEvenWhenTheSceneLeftItFull) {
    Image* bar = screen.selection->loadingbar.get();
    bar->SetFillAmount(1.0f);
    screen.selection->EndlessMode();
    h.Frame();
    EXPECT_FLOAT_EQ(bar->fillAmount(), LevelSelection::kBarStep);
    h.Advance(200 / 30.0);
    EXPECT_EQ(Showing(), "Rozarov Edazo");
}

TEST_F(LoadingRoutineTest, BackOpensTheShowroomWithoutTheBarOrAnAd) {
    Image* bar = screen.selection->loadingbar.get();
    bar->SetFillAmount(0.25f);
    screen.selection->Back();
    EXPECT_TRUE(screen.selection->LoadingPanel->activeSelf());
    for (int i = 0; i < 3; ++i) h.Frame();  // the load takes three steps to reach 0.9
    EXPECT_EQ(Showing(), "LevelSelection");
    EXPECT_FLOAT_EQ(bar->fillAmount(), 0.25f);
    h.Frame();
    EXPECT_EQ(Showing(), "CarSelection");
    EXPECT_FALSE(h.HasLog("ShellAds: ShowInterstitial"));
}

TEST_F(LoadingRoutineTest, WithoutABarTheSceneShowsOnceLoaded) {
    DestroyImmediate(screen.selection->loadingbar->gameObject());
    screen.selection->LoadLevel();
    h.Advance(10 / 30.0);
    EXPECT_EQ(Showing(), "GamePlay");
    EXPECT_TRUE(h.HasLog("loadingbar has no image", LogLevel::Error));
}

}  // namespace

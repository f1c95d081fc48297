/*
 * Plays the shipped menu, showroom, level selection and mini-game scenes as a player would, then
 * checks the scene on show, the stored settings, the log and the panels that result. A test
 * normally stores its settings first, loads a scene, lets frames pass and taps controls found by
 * name. Taps go through the UI automation, so a covered control fails the test instead of being
 * clicked. Clicks, scene loads and downloads take effect only as frames run, so the frame counts
 * and waits between steps are part of what is tested. Tests that restart the harness install the
 * build list again before they load anything.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "content/BuildList.h"
#include "content/career/CareerLevels.h"
#include "content/minigames/LuckyWheelGame.h"
#include "content/minigames/SlotMachineGame.h"
#include "content/minigames/TreasureHuntGame.h"
#include "game/shell/CarSelectionScreen.h"
#include "game/shell/GameSettingS.h"
#include "game/shell/LevelSelection.h"
#include "game/shell/MainMenu.h"
#include "game/shell/MenuManager.h"
#include "game/shell/SplashScreen.h"
#include "platform/android.h"
#include "platform/app_services.h"
#include "platform/engine.h"
#include "platform/engine/animation/Animator.h"
#include "platform/engine/api/CurrentWorld.h"
#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/UIAutomation.h"
#include "platform/engine/ui/UIDrawItem.h"
#include "platform/engine/ui/UISystem.h"
#include "platform/primary_ads.h"
#include "platform/vehicle.h"
#include "services/ads/AdsController.h"
#include "services/core/BuildSettings.h"
#include "services/promo/CrossPromoItemDisplayer.h"
#include "services/promo/PromoBand.h"
#include "services/runtime/MemoryAdvisor.h"
#include "services/tutorial/TutorialView.h"
#include "tests/services/remote/RemoteTesting.h"
#include "tests/support/Harness.h"

using namespace engine;

namespace {

// GoogleTest builds a new fixture for each test, so each starts with its own harness. SetUp
// installs the build list before the body runs, which loading by name or by index relies on.
class ShellScenesTest : public ::testing::Test {
protected:
    engine::testing::Harness h;
    void SetUp() override { content::InstallBuildList(); }

    // Gives the active scene only. A mini-game loaded additively does not change it: the mini-game
    // switch test still expects "LevelSelection" here while one is open on top.
    std::string Showing() const { return SceneManager::GetActiveScene()->name; }

    // A player's tap on the control, seen over the next two frames.
    void Tap(const Selectable* control) {
        // A failed ASSERT here leaves Tap, not the test that called it. A missing control is
        // therefore reported without being dereferenced, and the caller goes on to its own checks.
        ASSERT_NE(control, nullptr);
        ASSERT_TRUE(UIAutomation::Press(*control)) << control->name() << " cannot be reached";
        // A click that asks for another scene needs a further frame after these two before the new
        // scene is active; callers add it themselves.
        h.Frame();
        h.Frame();
    }
    // Searches without the flag that other tests pass to include inactive objects, so "Close"
    // means the one on the panel now open. The first match wins, so a name must be unique among
    // the active controls of that type. It returns null when nothing matches: Tap reports that,
    // but a caller that uses the result directly needs the control to exist.
    template <class T = Button>
    T* Control(const std::string& name) {
        for (T* c : FindObjectsOfType<T>())
            if (c->name() == name) return c;
        return nullptr;
    }
};

TEST_F(ShellScenesTest, BuildListStartsWithTheStartUpSceneAndTheMenu) {
    const char* expected[] = {"StartUp",      "MainMenu",      "CarSelection",   "LevelSelection",
                              "GamePlay",     "Rozarov Edazo", "LuckyWheel",     "SlotMachine",
                              "TreasureHunt", "physics-demo",  "showroom-lineup"};
    // The count is asserted before the loop because the loop indexes the list up to 10. The order
    // matters as well: other tests start the game with LoadScene(0) and expect the title card.
    ASSERT_EQ(SceneManager::sceneCountInBuildSettings(), 11);
    for (int i = 0; i < 11; ++i) EXPECT_EQ(SceneManager::buildList()[i].name, expected[i]);
}

TEST_F(ShellScenesTest, EveryControlOfEverySceneIsBound) {
    for (const auto& entry : SceneManager::buildList()) {
        SCOPED_TRACE(entry.name);
        h.LoadScene(entry.name);
        h.Frame();
        EXPECT_EQ(Showing(), entry.name);
        // Catches an object of the scene that logged an error while it was being set up, even if
        // its controls look bound.
        EXPECT_FALSE(h.HasLog("failed", LogLevel::Error));
        for (Button* b : FindObjectsOfType<Button>(true)) {
            // The tutorial overlay binds its own controls when a tutorial opens; its click
            // blocker is deliberately a control that does nothing.
            if (b->gameObject()->GetComponentInParent<Tarnwick::Tutorial::TutorialView>()) continue;
            // A promotion tile's button gets the store link of the app the tile is filled with.
            if (b->gameObject()->GetComponentInParent<CrossPromoItemDisplayer>()) continue;
            EXPECT_GT(b->onClick.listenerCount(), 0) << "button " << b->name();
        }
        // Inactive sliders are included, so those on closed panels are checked too.
        for (Slider* s : FindObjectsOfType<Slider>(true))
            EXPECT_GT(s->onValueChanged.listenerCount(), 0) << "slider " << s->name();
    }
}

TEST_F(ShellScenesTest, StartUpSceneOpensTheMenuAfterFiveSeconds) {
    SceneManager::LoadScene(0);
    h.Frame();
    EXPECT_NE(FindObjectOfType<SplashScreen>(), nullptr);
    // 4.8 s and the one frame before it stay short of the five seconds; the 0.4 s that follow
    // bring the total past 5.2 s, so the change must fall between the two checks.
    h.Advance(4.8);
    EXPECT_EQ(Showing(), "StartUp");
    h.Advance(0.4);
    EXPECT_EQ(Showing(), "MainMenu");
}

TEST_F(ShellScenesTest, MainMenuFieldsAreSet) {
    h.LoadScene("MainMenu");
    auto* menu = FindObjectOfType<MainMenu>();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->cash);
    ASSERT_TRUE(menu->rewardedPanel);
    EXPECT_FALSE(menu->rewardedPanel->gameObject()->activeSelf());

    auto* settings = FindObjectOfType<GameSettingS>();
    ASSERT_NE(settings, nullptr);
    EXPECT_TRUE(settings->HighBtn && settings->MediamBtn && settings->LowBtn);
    EXPECT_TRUE(settings->SoundOn && settings->SoundOff);
    EXPECT_TRUE(settings->volumerslider && settings->bgsound && settings->qualityText);
    // Choosing a quality recolours the button's Image, as the LowBtn check in
    // MenuControlsReachTheirOperations shows, so the component has to be on the button itself.
    for (auto* b : {&settings->HighBtn, &settings->MediamBtn, &settings->LowBtn, &settings->SoundOn,
                    &settings->SoundOff})
        EXPECT_NE((*b)->GetComponent<Image>(), nullptr);
    ASSERT_TRUE(settings->bgsound->clip);
    EXPECT_TRUE(settings->bgsound->loop());
    EXPECT_GT(settings->bgsound->clip->length(), 1.0f);

    SceneObject* promo = FindObject("PromoTiles");
    ASSERT_NE(promo, nullptr);
    // The holder must have a RectTransform, not a plain transform, to take part in the UI layout.
    EXPECT_NE(dynamic_cast<RectTransform*>(promo->transform()), nullptr);
    // Filled with the promotion tiles, hidden until the controller has a promotion.
    std::vector<CrossPromoItemDisplayer*> tiles =
        promo->GetComponentsInChildren<CrossPromoItemDisplayer>(true);
    EXPECT_EQ(tiles.size(), 3u);
    for (CrossPromoItemDisplayer* t : tiles) EXPECT_TRUE(t->mainPanel);
}

// The shelf behind the promotion tiles shows only with a tile on it: the shipped pictures fill
// the tiles on a fresh start, without a network.
TEST_F(ShellScenesTest, PromotionShelfShowsOnlyWithATileOnIt) {
    // The null check comes first because the lookup may find no shelf before a promotion is there.
    auto shelfShows = [] {
        return FindObject("PromoShelf") && FindObject("PromoShelf")->activeInHierarchy();
    };
    auto tileShows = [] {
        for (CrossPromoItemDisplayer* t : FindObjectsOfType<CrossPromoItemDisplayer>())
            if (t->mainPanel && t->mainPanel->activeInHierarchy()) return true;
        return false;
    };
    // Each step moves the game clock by 0.05 s and also sleeps 2 ms, giving work outside the frame
    // loop real time to finish. With 20 s that is at most about 400 frames and roughly 0.8 s of
    // sleep. The condition is tested before each frame, so nothing runs if it already holds, and
    // running out of time is left to the caller to detect.
    auto pump = [&](double seconds, const std::function<bool()>& done) {
        for (double t = 0; t < seconds && !done(); t += 0.05) {
            h.Frame(0.05);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    };
    h.LoadScene("MainMenu");
    h.Frame();
    EXPECT_FALSE(shelfShows());
    pump(20, tileShows);
    ASSERT_TRUE(tileShows());
    // The shelf is given one more frame to follow the first tile that appears.
    h.Frame();
    EXPECT_TRUE(shelfShows());
}

// A modal panel of the menu dims everything under it, the promotion tiles too: each of the
// tiles' graphics comes before the panel's dim in the draw list.
TEST_F(ShellScenesTest, PromotionTilesDrawUnderTheDimOfTheMenusPanels) {
    h.LoadScene("MainMenu");
    // This wait ends quietly after 20 s of game time; if no tile came, the check for more than
    // zero tiles below fails instead.
    for (double t = 0; t < 20 && !FindObject("PromoShelf"); t += 0.05) {
        h.Frame(0.05);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    for (const char* name : {"SettingsPanel", "RewardedPanel"}) {
        SCOPED_TRACE(name);
        SceneObject* panel = nullptr;
        // Both panels start closed, so the search includes inactive objects and goes through their
        // Image components by name.
        for (Image* image : FindObjectsOfType<Image>(true))
            if (image->name() == name) panel = image->gameObject();
        ASSERT_NE(panel, nullptr);
        panel->SetActive(true);
        h.Frame();
        const Graphic* dim = panel->GetComponent<Image>();
        const std::vector<UIDrawItem>& items = CurrentWorld::FindSystem<UISystem>()->BuildDrawList();
        // dimAt starts past the end, so tiles met before the dim pass. With the dim at index 10, a
        // tile graphic at 4 passes and one at 12 fails, because 12 is not below 10.
        size_t dimAt = items.size(), tiles = 0;
        for (size_t i = 0; i < items.size(); ++i) {
            if (items[i].graphic == dim) dimAt = i;
            if (items[i].graphic->gameObject()->GetComponentInParent<CrossPromoItemDisplayer>()) {
                ++tiles;
                EXPECT_LT(i, dimAt) << items[i].graphic->name() << " draws over the dim";
            }
        }
        // Without this a dim missing from the list would go unnoticed, since dimAt would stay at
        // the list's size and any tile would count as drawn before it.
        EXPECT_LT(dimAt, items.size());
        EXPECT_GT(tiles, 0u);
        // Closed again so that the next panel is measured with only its own dim on screen.
        panel->SetActive(false);
    }
}

// The shipped titles are longer than a tile's title column holds: the lines that show end
// with an ellipsis inside the column, and the first of them begins the title.
TEST_F(ShellScenesTest, PromotionTitlesCutToTheirTileEndWithAnEllipsis) {
    h.LoadScene("MainMenu");
    for (double t = 0; t < 20 && !FindObject("PromoShelf"); t += 0.05) {
        h.Frame(0.05);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    int cut = 0;
    std::vector<std::string_view> lines;
    for (CrossPromoItemDisplayer* tile : FindObjectsOfType<CrossPromoItemDisplayer>()) {
        if (!tile->mainPanel->activeInHierarchy()) continue;
        const Text& title = *tile->title;
        SCOPED_TRACE(title.text);
        // A false result is taken to mean that the title shows whole, so it is neither measured
        // nor counted.
        if (!title.DrawnLines(lines)) continue;
        ++cut;
        // Searching backwards from position 0 can only match at position 0, so this tests that the
        // title begins with the first drawn line.
        EXPECT_EQ(title.text.rfind(std::string(lines.front()), 0), 0u);
        // The drawn lines are measured without their ellipsis, so its width is added. In a column
        // 180 wide, a last line of 165 with an ellipsis of 12 makes 177 and fits; a line of 170
        // would not.
        EXPECT_LE(Text::MeasureLine(lines.back(), title.fontSize) +
                      Text::MeasureLine(Text::kEllipsis, title.fontSize),
                  title.rectTransform()->rect().width);
    }
    // Keeps the test from passing when the loop skipped every tile.
    EXPECT_GT(cut, 0) << "no title shows cut";
}

TEST_F(ShellScenesTest, WithoutPromotionsTheMenuHasNoEmptyShelf) {
    const std::string settings = h.dataDir() + "/no-apps.json";
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before its path is handed to the settings. The path must be set before the menu loads.
    std::ofstream(settings) << R"({"crossPromo": {"builtInApps": []}})";
    Tarnwick::BuildSettings::SetPath(settings);
    h.LoadScene("MainMenu");
    h.Advance(5, 0.05);
    for (CrossPromoItemDisplayer* t : FindObjectsOfType<CrossPromoItemDisplayer>())
        EXPECT_FALSE(t->mainPanel->activeInHierarchy());
    auto* band = FindObjectOfType<Tarnwick::Promo::PromoBand>();
    ASSERT_TRUE(band && band->band);
    // Confirms that the band really is the shelf, so that the inactive check after it speaks about
    // the right object.
    EXPECT_EQ(band->band->name, "PromoShelf");
    EXPECT_FALSE(band->band->activeSelf());
}

TEST_F(ShellScenesTest, MenuMusicPlaysAtTheStoredVolume) {
    // Both keys are stored before the scene loads, since the menu is expected to open with this
    // volume and not to pick it up later.
    Settings::SetInt("firsttimeslider", 1);
    Settings::SetFloat("SliderPref", 0.35f);
    h.LoadScene("MainMenu");
    h.Frame();
    auto* settings = FindObjectOfType<GameSettingS>();
    EXPECT_TRUE(settings->bgsound->isPlaying());
    EXPECT_FLOAT_EQ(settings->bgsound->volume(), 0.35f);
}

TEST_F(ShellScenesTest, MenuControlsReachTheirOperations) {
    Settings::SetInt("Cash", 120);
    h.LoadScene("MainMenu");
    h.Frame();
    auto* menu = FindObjectOfType<MainMenu>();
    EXPECT_EQ(menu->cash->text, "120");

    Tap(Control("FreeCash"));
    EXPECT_TRUE(menu->rewardedPanel->gameObject()->activeSelf());
    Tap(Control("Watch"));
    // The log line is the evidence that the button reached the ads layer; the test does not wait
    // for an ad.
    EXPECT_TRUE(h.HasLog("ShellAds: ShowRewardAd"));
    Tap(Control("Close"));
    EXPECT_FALSE(menu->rewardedPanel->gameObject()->activeSelf());

    Tap(Control("RateUs"));
    Tap(Control("Privacy"));
    // One address opened per tap, so two taps must leave exactly two entries.
    ASSERT_EQ(Application::openedUrls().size(), 2u);

    Tap(Control("Settings"));
    auto* settings = FindObjectOfType<GameSettingS>();
    Tap(Control("LowBtn"));
    EXPECT_EQ(Settings::GetInt("Quality"), GameSettingS::kQualityLow);
    EXPECT_EQ(settings->LowBtn->GetComponent<Image>()->color, (Color{1.0f, 160 / 255.0f, 0.0f, 1.0f}));
    Tap(Control("SoundOn"));
    EXPECT_EQ(Settings::GetInt("Sound"), 1);
    Tap(Control("SoundOff"));
    EXPECT_EQ(Settings::GetInt("Sound"), 0);
    Tap(Control("Close"));

    // EXIT asks before it quits.
    Tap(Control("Exit"));
    EXPECT_FALSE(Application::quitRequested());
    // The panel has to exist after Exit and be gone after Stay, and only Quit may raise the quit
    // request, which is why the request is checked at each stage.
    ASSERT_NE(FindObject("ExitPanel"), nullptr);
    Tap(Control("Stay"));
    EXPECT_EQ(FindObject("ExitPanel"), nullptr);
    EXPECT_FALSE(Application::quitRequested());
    Tap(Control("Exit"));
    Tap(Control("Quit"));
    EXPECT_TRUE(Application::quitRequested());
}

TEST_F(ShellScenesTest, LevelSelectionHasOneButtonPerCareerLevel) {
    // With 3 levels unlocked, indices 0, 1 and 2 are open. The lock, which is child 1 of the
    // level's object, is active from index 3 on, and only index 2, the newest open level, has its
    // animator running.
    Settings::SetInt("UnlockLevels", 3);
    h.LoadScene("LevelSelection");
    h.Frame();
    auto* selection = FindObjectOfType<LevelSelection>();
    ASSERT_NE(selection, nullptr);
    ASSERT_EQ(static_cast<int>(selection->Levels.size()), content::career::kCareerLevelCount);
    EXPECT_TRUE(selection->LoadingPanel && selection->loadingbar && selection->cash);
    EXPECT_FALSE(selection->LoadingPanel->activeSelf());
    for (int i = 0; i < content::career::kCareerLevelCount; ++i) {
        SceneObject* level = selection->Levels[i].get();
        ASSERT_NE(level, nullptr);
        ASSERT_NE(level->GetComponent<Button>(), nullptr);
        ASSERT_NE(level->GetComponent<Animator>(), nullptr);
        // Guards the access to child 1 on the next line.
        ASSERT_GE(level->transform()->children().size(), 2u);
        EXPECT_EQ(level->transform()->children()[1]->gameObject()->activeSelf(), i >= 3);
        EXPECT_EQ(level->GetComponent<Animator>()->enabled(), i == 2);
    }
}

// Keys 1 to 9 pick the first nine levels and 0 the tenth; a locked level's plate hides its
// number entirely (level 10's two digits showed around the padlock).
TEST_F(ShellScenesTest, EveryLevelHasAKeyAndALockThatHidesItsNumber) {
    // Pairs a key with the zero-based level it must pick: key 1 gives 0, key 9 gives 8 and key 0
    // gives 9.
    struct Row {
        KeyCode key;
        int level;
    };
    for (const Row r : {Row{KeyCode::Alpha1, 0}, Row{KeyCode::Alpha9, 8}, Row{KeyCode::Alpha0, 9}}) {
        SCOPED_TRACE(r.level);
        // Ten levels are unlocked so that the one behind key 0 is not locked.
        Settings::SetInt("UnlockLevels", 10);
        h.LoadScene("LevelSelection");
        h.Frame();
        // The key is held for one frame and then released, so it is not still down when the next
        // row loads the scene again.
        Input::FeedKey(r.key, true);
        h.Frame();
        Input::FeedKey(r.key, false);
        h.Frame();
        // checklevel is static and outlives the scene. The rows expect 0, 8 and 9, so a value left
        // over from an earlier row cannot satisfy a later one.
        EXPECT_EQ(MenuManager::checklevel, r.level);
        EXPECT_TRUE(FindObject("LoadingPanel") != nullptr);
    }
    // Now only the first level is open, so the tenth shows its lock.
    Settings::SetInt("UnlockLevels", 1);
    h.LoadScene("LevelSelection");
    h.Frame();
    auto* selection = FindObjectOfType<LevelSelection>();
    Transform* ten = selection->Levels[9]->transform();
    Transform* lock = ten->children()[1];
    ASSERT_TRUE(lock->gameObject()->activeSelf());
    auto* shade = lock->Find("Shade")->gameObject()->GetComponent<Image>();
    // The plate must be fully opaque and, by the size checks below, at least as large as the
    // number's rectangle; otherwise the digits would show through or around it. The lock carries
    // its own "10" instead.
    EXPECT_FLOAT_EQ(shade->color.a, 1.0f);
    const auto* digits = ten->children()[0]->gameObject()->GetComponent<RectTransform>();
    const auto* plate = shade->gameObject()->GetComponent<RectTransform>();
    EXPECT_GE(plate->sizeDelta().x, digits->rect().width);
    EXPECT_GE(plate->sizeDelta().y, digits->rect().height);
    EXPECT_EQ(lock->Find("Number")->gameObject()->GetComponent<Text>()->text, "10");
}

TEST_F(ShellScenesTest, TappingALevelLoadsItBehindTheBar) {
    Settings::SetInt("UnlockLevels", 3);
    h.LoadScene("LevelSelection");
    h.Frame();
    // A locked level may be covered or not interactable; either is enough, and only a button that
    // is both reachable and interactable fails.
    EXPECT_FALSE(UIAutomation::IsReachable(*Control("Level4")->GetComponent<Button>()) &&
                 Control("Level4")->IsInteractable());
    Tap(Control("Level3"));
    EXPECT_EQ(MenuManager::checklevel, 2);
    // Allows for the time the loading bar holds the level back before the scene changes.
    h.Advance(3.8);
    EXPECT_EQ(Showing(), "GamePlay");
}

TEST_F(ShellScenesTest, ShowroomFieldsAreSet) {
    h.LoadScene("CarSelection");
    h.Frame();
    auto* screen = FindObjectOfType<CarSelectionScreen>();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->spawnPosition && screen->selectionCamera && screen->CarPrice);
    EXPECT_TRUE(screen->selectbtn && screen->Buybtn && screen->Insufficientcash);
    EXPECT_TRUE(screen->speed && screen->acceleration && screen->handling && screen->breaking);
    EXPECT_EQ(screen->nextScene, "LevelSelection");
    // BuildIndexOf gives -1 for a name that is not in the build list, so this proves the screen's
    // next scene can be loaded.
    EXPECT_NE(SceneManager::BuildIndexOf(screen->nextScene), -1);
    EXPECT_EQ(screen->_spawnedVehicles.size(), 6u);
    ASSERT_NE(screen->selectionCamera->showroomOrbit(), nullptr);
    EXPECT_TRUE(screen->selectionCamera->showroomOrbit()->enabled());
    EXPECT_FALSE(screen->Insufficientcash->activeSelf());
    // The vehicle on show at a fresh start is already the player's, so the price label reads
    // "Selected" instead of an amount.
    EXPECT_EQ(screen->CarPrice->text, "Selected");
    ASSERT_TRUE(screen->CarName);
    EXPECT_EQ(screen->CarName->text, "Rickshaw Classic");
    Tap(Control("NextVehicle"));
    EXPECT_EQ(screen->CarName->text, "Rickshaw Taxi");
}

// BACK puts the vehicle on show back on its stand before the menu opens: no longer the
// player's vehicle, engine off.
TEST_F(ShellScenesTest, LeavingTheShowroomReturnsTheVehicleToItsStand) {
    h.LoadScene("CarSelection");
    h.Frame();
    auto* screen = FindObjectOfType<CarSelectionScreen>();
    vehicle::VehicleController* shown = screen->_spawnedVehicles[0].get();
    ASSERT_EQ(vehicle::ActivePlayerVehicle(), shown);
    // Started first so that the engine check after BACK tests a real change.
    shown->StartEngine();
    // Invoked directly and not through Tap, which would run frames. The vehicle must be released
    // within the click itself, and `shown` may only be read before the next frame, when its scene
    // gives way to the menu.
    Control("Back")->onClick.Invoke();
    EXPECT_EQ(vehicle::ActivePlayerVehicle(), nullptr);
    EXPECT_FALSE(shown->engineRunning());
    h.Frame();
    EXPECT_EQ(Showing(), "MainMenu");
}

// The way a player takes: title card, menu, showroom (buy and select), level selection, a level.
TEST_F(ShellScenesTest, FromTheTitleCardToACareerLevel) {
    // Enough for exactly one purchase: 5000 less 4000 leaves 1000, which the $6500 vehicle then
    // exceeds.
    Settings::SetInt("Cash", 5000);
    SceneManager::LoadScene(0);
    h.Advance(5.3);
    ASSERT_EQ(Showing(), "MainMenu");
    EXPECT_EQ(FindObjectOfType<MainMenu>()->cash->text, "5000");

    Tap(Control("Play"));
    h.Frame();  // the load requested by the click
    ASSERT_EQ(Showing(), "CarSelection");
    auto* screen = FindObjectOfType<CarSelectionScreen>();
    h.Frame();
    Tap(Control("NextVehicle"));
    EXPECT_EQ(screen->selectedIndex, 1);
    EXPECT_EQ(screen->CarPrice->text, "$4000");
    Tap(Control("Buy"));
    EXPECT_EQ(Settings::GetInt("Cash"), 1000);
    // The purchase is recorded under the vehicle's index, here 1, separately from the choice,
    // which is stored only when Select is tapped.
    EXPECT_EQ(Settings::GetInt("G1"), 1);
    Tap(Control("NextVehicle"));
    Tap(Control("Buy"));  // $6500: not enough
    EXPECT_TRUE(screen->Insufficientcash->activeSelf());
    EXPECT_EQ(Settings::GetInt("Cash"), 1000);
    // Returns from the vehicle that could not be bought to the one just bought, so that Select
    // applies to an owned vehicle.
    Tap(Control("PreviousVehicle"));
    Tap(Control("Select"));
    h.Frame();
    EXPECT_EQ(Settings::GetInt("SelectedRCCVehicle"), 1);
    ASSERT_EQ(Showing(), "LevelSelection");
    EXPECT_EQ(FindObjectOfType<LevelSelection>()->cash->text, "1000");

    Tap(Control("Back"));
    h.Advance(0.2);
    ASSERT_EQ(Showing(), "CarSelection");
    // The showroom was loaded anew, so the screen is looked up again below; the earlier `screen`
    // pointer belongs to the scene that was left.
    h.Frame();
    // Back in the showroom the player's vehicle is on show, so SELECT keeps it.
    EXPECT_EQ(FindObjectOfType<CarSelectionScreen>()->selectedIndex, 1);
    EXPECT_EQ(FindObjectOfType<CarSelectionScreen>()->CarPrice->text, "Selected");
    Tap(Control("Select"));
    h.Frame();
    ASSERT_EQ(Showing(), "LevelSelection");
    EXPECT_EQ(Settings::GetInt("SelectedRCCVehicle"), 1);

    Tap(Control("Level1"));
    EXPECT_TRUE(FindObject("LoadingPanel") != nullptr);
    h.Advance(3.7);
    EXPECT_EQ(Showing(), "GamePlay");
    EXPECT_EQ(MenuManager::checklevel, 0);
}

TEST_F(ShellScenesTest, EndlessRunFromTheLevelSelection) {
    h.LoadScene("LevelSelection");
    h.Frame();
    Tap(Control("EndlessMode"));
    h.Advance(3.7);
    EXPECT_EQ(Showing(), "Rozarov Edazo");
}

struct MiniGameCase {
    const char* scene;
};

// Joins the fixture with a scene name as parameter, so the same closing test runs for each of the
// three mini-games and can still use Tap and Control.
class MiniGameSceneTest : public ShellScenesTest, public ::testing::WithParamInterface<MiniGameCase> {};

TEST_P(MiniGameSceneTest, ClosingRestoresTheClockAndUnloadsOnlyItself) {
    h.LoadScene("LevelSelection");
    SceneManager::LoadScene(GetParam().scene, LoadSceneMode::Additive);
    Time::SetTimeScale(0.0f);  // as the ads controller stops the game under it
    h.Frame();
    ASSERT_NE(SceneManager::GetSceneByName(GetParam().scene), nullptr);
    h.Frame();

    Tap(Control("Close"));
    h.Frame();
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(SceneManager::GetSceneByName(GetParam().scene), nullptr);
    // The scene underneath must survive with its objects, because closing unloads the additive
    // scene only.
    EXPECT_NE(SceneManager::GetSceneByName("LevelSelection"), nullptr);
    EXPECT_NE(FindObjectOfType<LevelSelection>(), nullptr);
}

// The scene's name becomes part of the test's name, where GoogleTest allows only letters, digits
// and underscores, so a name with a space or hyphen could not be used this way.
INSTANTIATE_TEST_SUITE_P(Scenes, MiniGameSceneTest,
                         ::testing::Values(MiniGameCase{"LuckyWheel"}, MiniGameCase{"SlotMachine"},
                                           MiniGameCase{"TreasureHunt"}),
                         [](const auto& info) { return std::string(info.param.scene); });

// Leaving the showroom asks for the extra interstitial through the mini-game variant: with
// ShowMiniGame on, a mini-game opens over the level selection with the game clock stopped; off,
// no mini-game opens (the extra interstitial's own rules decide whether an ad shows).
TEST_F(ShellScenesTest, LeavingTheShowroomOpensAMiniGameWhenTheRemoteSwitchSaysSo) {
    for (const bool miniGame : {true, false}) {
        SCOPED_TRACE(miniGame ? "ShowMiniGame on" : "ShowMiniGame off");
        // Restarted for each case so that the remote values and ad state of the first do not carry
        // over into the second.
        h.Restart();
        content::InstallBuildList();
        Application::SetReachabilityOverride(2);
        // For the first case the document reads {"ExtraIntersti": "1", "ShowMiniGame": "true"};
        // both values are strings. It is served before the first scene loads so that the fetch at
        // start finds it.
        rickshaw_test::ServeDocument(h, std::string(R"({"ExtraIntersti": "1", "ShowMiniGame": ")") +
                                            (miniGame ? "true" : "false") + "\"}");
        SceneManager::LoadScene(0);
        auto* ads = Tarnwick::Ads::AdsController::Instance();
        ASSERT_TRUE(rickshaw_test::PumpUntil(
            h, [&] { return ads->isOnRemoteConfigLoaded(); }, 60, 0.05));
        // A full-screen ad or form would cover Play and make the tap fail, so the wait covers both
        // the menu and the end of any overlay.
        ASSERT_TRUE(rickshaw_test::PumpUntil(
            h, [&] { return Showing() == "MainMenu" && !primary_ads::Sandbox::Get().FullScreenOverlay(); },
            60, 0.05));
        // The clock is set running here, so a scale of 0 at the end comes from what happened after
        // this point.
        Time::SetTimeScale(1.0f);
        Tap(Control("Play"));
        h.Frame();
        ASSERT_EQ(Showing(), "CarSelection");
        h.Frame();
        Tap(Control("Select"));
        h.Frame();
        h.Frame();
        EXPECT_EQ(Showing(), "LevelSelection");
        EXPECT_TRUE(h.HasLog("ShellAds: ShowInterstitialWithMiniGame"));
        int miniGames = 0;
        // Adds up how many of the three are loaded, since the test does not fix which one opens;
        // with the switch on, exactly one must be.
        for (const char* name : {"LuckyWheel", "SlotMachine", "TreasureHunt"})
            miniGames += SceneManager::GetSceneByName(name) != nullptr;
        EXPECT_EQ(miniGames, miniGame ? 1 : 0);
        EXPECT_EQ(Time::timeScale(), miniGame ? 0.0f : 1.0f);
        // The override and the address are set outside the harness, so they are put back before
        // the next case or test.
        Application::SetReachabilityOverride(-1);
        app_services::RemoteConfig::SetConfigUrl("");
    }
}

// The settings panel offers the privacy options form while the consent state asks for it.
TEST_F(ShellScenesTest, TheSettingsPanelOffersThePrivacyOptionsWhenTheyAreRequired) {
    for (const bool required : {true, false}) {
        SCOPED_TRACE(required ? "required" : "not required");
        h.Restart();
        content::InstallBuildList();
        primary_ads::ConsentInformation::Reset();  // a fresh install each time
        // The consent form itself is not required in either case; only privacyOptionsRequired
        // differs, so the button's visibility can be put down to that value.
        primary_ads::Sandbox::Get().Configure(primary_ads::SandboxConfig::Parse(
            std::string(R"({"initialization": {"latency": 0.1}, "units": {"default": {"latency": 0.2}},
                "consent": {"required": false, "updateLatency": 0, "privacyOptionsRequired": )") +
            (required ? "true" : "false") + "}}"));
        h.LoadScene("MainMenu");
        auto* ads = Tarnwick::Ads::AdsController::Instance();
        ASSERT_TRUE(rickshaw_test::PumpUntil(
            h, [&] { return ads->objAdmob()->IsInitialized(); }, 90, 0.05));
        ASSERT_TRUE(rickshaw_test::PumpUntil(
            h, [&] { return !primary_ads::Sandbox::Get().FullScreenOverlay(); }, 10, 0.05));
        Tap(Control("Settings"));
        // Looked up with inactive objects included, because in the second case the button must
        // exist but stay hidden.
        Button* privacy = nullptr;
        for (Button* b : FindObjectsOfType<Button>(true))
            if (b->name() == "PrivacyOptions") privacy = b;
        ASSERT_NE(privacy, nullptr);
        EXPECT_EQ(privacy->gameObject()->activeInHierarchy(), required);
        if (!required) continue;
        // Tapping must bring up the privacy options form in particular, not just some overlay.
        Tap(privacy);
        auto form = primary_ads::Sandbox::Get().FullScreenOverlay();
        ASSERT_TRUE(form.has_value());
        EXPECT_EQ(form->kind, primary_ads::AdOverlay::Kind::PrivacyOptionsForm);
    }
}

// The main menu warns a player whose device is short of memory (the advisor's critical state),
// also when the state turned critical before the menu opened.
TEST_F(ShellScenesTest, TheMainMenuShowsTheMemoryWarningInTheCriticalState) {
    android::DeviceProfile p = android::DeviceProfile::Current();
    p.availableMemoryMB = 60;  // below the default 100 MB
    android::DeviceProfile::Set(p);
    // The advisor reads the device before the menu exists, so the menu has to find the state
    // already critical when it opens instead of waiting for a change.
    Tarnwick::Quality::MemoryAdvisor::Instance()->GetMemoryState(true);
    h.LoadScene("MainMenu");
    h.Frame();
    SceneObject* panel = FindObject("MemoryWarningPanel");
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->activeInHierarchy());
    EXPECT_TRUE(UIAutomation::IsReachable(*FindObject("OkButton")->GetComponent<Button>()));
    Tap(FindObject("OkButton")->GetComponent<Button>());
    EXPECT_TRUE(Application::quitRequested());
}

// The title card counts the launch: "appLaunchCount" is one more at each start of the game.
TEST_F(ShellScenesTest, EveryStartOfTheGameCountsALaunch) {
    for (int launch = 1; launch <= 2; ++launch) {
        // A restart keeps the stored settings, so the second pass must read 2. The first pass uses
        // the fixture's own harness, where the count goes from nothing to 1.
        if (launch > 1) h.Restart();
        content::InstallBuildList();
        SceneManager::LoadScene(0);
        h.Frame();
        h.Frame();
        EXPECT_EQ(Settings::GetInt("appLaunchCount"), launch);
    }
}

TEST_F(ShellScenesTest, LuckyWheelSpinsOnRealTimeAndPaysItsSegment) {
    Settings::SetInt("Cash", 5);
    SceneManager::LoadScene("LuckyWheel");
    Time::SetTimeScale(0.0f);
    h.Frame();
    auto* wheel = FindObjectOfType<LuckyWheelGame>();
    Tap(Control("Spin"));
    EXPECT_TRUE(wheel->spinning());
    // The clock scale is 0, so the wheel can finish only by unscaled time; the extra 0.2 s is a
    // margin past the spin's end.
    h.Advance(LuckyWheelGame::kSpinSeconds + 0.2);
    EXPECT_FALSE(wheel->spinning());
    const int prize = wheel->prizes[wheel->landed()];
    // The prize is added to what the player had, so starting from 5 shows that the balance is not
    // overwritten.
    EXPECT_EQ(Settings::GetInt("Cash"), 5 + prize);
    EXPECT_EQ(wheel->segments[wheel->landed()]->color, (Color{1.0f, 0.84f, 0.2f, 1.0f}));
    EXPECT_EQ(wheel->message->text, "You won " + std::to_string(prize) + " cash!");

    wheel->Spin();  // one spin per opening
    EXPECT_FALSE(wheel->spinning());
}

TEST_F(ShellScenesTest, SlotMachineStopsItsReelsAndPaysMatches) {
    // Payout takes one symbol index per reel. The two alike need not be neighbours: {1, 2, 1} pays
    // as a pair, and three different symbols pay nothing.
    EXPECT_EQ(SlotMachineGame::Payout({1, 1, 1}), SlotMachineGame::kThreeAlike);
    EXPECT_EQ(SlotMachineGame::Payout({1, 2, 1}), SlotMachineGame::kTwoAlike);
    EXPECT_EQ(SlotMachineGame::Payout({0, 1, 2}), 0);

    SceneManager::LoadScene("SlotMachine");
    Time::SetTimeScale(0.0f);
    h.Frame();
    auto* slot = FindObjectOfType<SlotMachineGame>();
    Tap(Control("Spin"));
    // The third reel stops two spacings after the first, so this waits until the last one is
    // still, plus a margin.
    h.Advance(SlotMachineGame::kFirstStop + 2 * SlotMachineGame::kStopSpacing + 0.2);
    EXPECT_FALSE(slot->spinning());
    std::vector<int> shown;
    for (auto& reel : slot->reels) {
        // Turns the text shown on each reel back into its symbol index, the form Payout takes. The
        // first match is used, so the symbols must differ from one another.
        auto it = std::find(slot->symbols.begin(), slot->symbols.end(), reel->text);
        ASSERT_NE(it, slot->symbols.end());
        shown.push_back(static_cast<int>(it - slot->symbols.begin()));
    }
    // No cash was stored beforehand, so the balance equals the payout, including 0 when nothing
    // matches.
    EXPECT_EQ(Settings::GetInt("Cash"), SlotMachineGame::Payout(shown));
}

TEST_F(ShellScenesTest, TreasureHuntOpensThreeChestsAndPaysWhatTheyHold) {
    SceneManager::LoadScene("TreasureHunt");
    h.Frame();
    auto* hunt = FindObjectOfType<TreasureHuntGame>();
    // Asserted because the sum below reads index 8.
    ASSERT_EQ(hunt->hidden().size(), 9u);
    Tap(Control("Chest1"));
    // Open counts from 0, so this is Chest1 again; the repeat must not use up a pick.
    hunt->Open(0);  // an opened chest stays open and pays once
    EXPECT_EQ(hunt->picksLeft(), TreasureHuntGame::kPicks - 1);
    Tap(Control("Chest5"));
    Tap(Control("Chest9"));
    EXPECT_EQ(hunt->picksLeft(), 0);
    // Chests 1, 5 and 9 are indices 0, 4 and 8.
    const int expected = hunt->hidden()[0] + hunt->hidden()[4] + hunt->hidden()[8];
    EXPECT_EQ(hunt->won(), expected);
    EXPECT_EQ(Settings::GetInt("Cash"), expected);
    // With no picks left, a chest that was never opened must stop accepting taps.
    EXPECT_FALSE(Control("Chest2")->interactable);
}

}  // namespace

// The career city as a player meets it: traffic near wherever a level starts, an engine that
// sounds with the throttle, the route on the minimap; and every screen's controls on screen and
// apart at the smallest window and at odd window shapes.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string_view>

#include "content/BuildList.h"
#include "content/career/CareerDriver.h"
#include "content/career/CareerLevels.h"
#include "content/career/EngineSound.h"
#include "content/career/TrafficLoop.h"
#include "game/career/GameManager.h"
#include "game/career/Vexa_PathFinding.h"
#include "game/shell/MenuManager.h"
#include "game/shell/ShowroomTutorial.h"
#include "platform/engine.h"
#include "platform/engine/WorkerRequests.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Screen.h"
#include "platform/engine/ui/UIAutomation.h"
#include "platform/minimap.h"
#include "platform/vehicle.h"
#include "tests/support/Harness.h"

using namespace engine;
using content::career::CareerDriver;
using content::career::TrafficLoop;

namespace {

// Base fixture for every test here. The harness is a member, so each test builds its own. Load
// hands the level over in a static before the scene loads, then reads the manager back from its
// instance one frame later, so a GameManager pointer belongs to the latest Load.
class CityLifeTest : public ::testing::Test {
protected:
    engine::testing::Harness h;
    void SetUp() override { content::InstallBuildList(); }
    GameManager* Load(int level) {
        MenuManager::checklevel = level;
        h.LoadScene("GamePlay");
        h.Frame();
        return GameManager::instance.get();
    }
    // Needs a scene holding StartButton: the object is looked up by name and dereferenced at once,
    // with no null check.
    void Start() {
        UIAutomation::Press(*FindObject("StartButton")->GetComponent<Button>());
        h.Frame();
        h.Frame();
    }
    // Frames as the headless game runs them: the harness's frames first wait for the work handed
    // to other threads (downloads, hosted-service calls), so what is on screen afterwards does
    // not depend on the machine's speed (the promotion tiles arrive from a download).
    void AdvanceSettled(double seconds) {
        constexpr double kStep = 1.0 / 30.0;
        // Whole frames only, so a remainder rounds up: 0.05 s takes two frames of 1/30 s.
        for (double t = 0; t < seconds; t += kStep) {
            h.Frame(kStep);
        }
    }
};

TEST_F(CityLifeTest, TrafficDrivesNearTheStartOfEveryLevel) {
    for (int level = 0; level < content::career::kCareerLevelCount; ++level) {
        GameManager* gm = Load(level);
        // One second of game time: a full-screen ad that comes up meanwhile holds the clock.
        const float t0 = Time::time();
        // The frame count bounds the wait at 30 s of frame time, so a clock that stays held ends
        // the loop instead of hanging the test.
        for (int i = 0; i < 900 && Time::time() - t0 < 1.0f; ++i) h.Frame(1.0 / 30.0);
        const Vector3 at = gm->Rickshaw->transform()->position();
        int near = 0;
        for (TrafficLoop* car : FindObjectsOfType<TrafficLoop>())
            if (Vector3::Distance(car->transform()->position(), at) < 250.0f) ++near;
        // EXPECT rather than ASSERT, so one thin level does not stop the later ones from being
        // checked. The message counts levels from one, the loop from zero.
        EXPECT_GE(near, 2) << "level " << level + 1;
        gm->Restart();
        h.Frame();
    }
}

TEST_F(CityLifeTest, ACarWaitsForThePlayerInItsLaneAndDrivesOnOnceItIsClear) {
    GameManager* gm = Load(0);
    h.Advance(0.5);
    std::vector<TrafficLoop*> cars = FindObjectsOfType<TrafficLoop>();
    ASSERT_FALSE(cars.empty());
    TrafficLoop* car = cars.front();
    Transform* t = car->transform();
    Rigidbody* body = gm->Rickshaw->rigidbody();
    // Kinematic, so that physics does not push or drop the rickshaw from the spot it is set on.
    body->isKinematic = true;  // parked in the car's lane
    gm->Rickshaw->transform()->SetPosition(t->position() + t->forward() * 5.0f);
    // The car gets 0.3 s to come to rest before its position is taken; measured sooner, its
    // braking distance would count as movement.
    h.Advance(0.3);
    const Vector3 held = t->position();
    h.Advance(1.0);
    EXPECT_TRUE(car->waiting());
    EXPECT_LT(Vector3::Distance(t->position(), held), 0.01f);
    // Measured from where the car now stands, not from where the rickshaw was parked.
    gm->Rickshaw->transform()->SetPosition(t->position() - t->forward() * 12.0f);  // now behind it
    h.Advance(1.0);
    EXPECT_FALSE(car->waiting());
    EXPECT_GT(Vector3::Distance(t->position(), held), 5.0f);
}

TEST_F(CityLifeTest, TheEngineSoundsWithTheThrottleAndFallsSilentWhenPaused) {
    GameManager* gm = Load(0);
    Start();
    auto* sound = FindObjectOfType<content::career::EngineSound>();
    ASSERT_NE(sound, nullptr);
    auto* source = sound->GetComponent<AudioSource>();
    h.Advance(1.0);
    ASSERT_TRUE(source->isPlaying());
    // The baseline is read after a second without any key, before the throttle goes down.
    const float idlePitch = source->pitch(), idleVolume = source->volume();
    EXPECT_GT(idleVolume, 0.0f);
    // A fed key stays down until it is fed as released, so the throttle is held for the whole 1.5
    // s.
    Input::FeedKey(KeyCode::UpArrow, true);
    h.Advance(1.5);
    EXPECT_GT(source->pitch(), idlePitch + 0.3f);
    EXPECT_GT(source->volume(), idleVolume);
    Input::FeedKey(KeyCode::UpArrow, false);
    gm->Pause();
    h.Frame();
    EXPECT_EQ(source->volume(), 0.0f);
}

TEST_F(CityLifeTest, TheMinimapShowsTheRouteAndSitsOnItsFrameOnAnyWindow) {
    GameManager* gm = Load(0);
    // The test feeds no input of its own: this component has to play the level until the passenger
    // is on board.
    SceneObject::Create("Driver")->AddComponent<CareerDriver>();
    auto* map = minimap::Minimap::Current();
    ASSERT_NE(map, nullptr);
    EXPECT_TRUE(map->route.empty());  // no route before the passenger is on board
    const float start = Time::time();
    while (Time::time() - start < 120 && map->route.empty()) h.Frame();
    ASSERT_FALSE(map->route.empty()) << "no route on the minimap";
    const Vexa_PathFinding* guide = Vexa_PathFinding::instance.get();
    ASSERT_TRUE(guide && guide->currentDestination);
    // The route runs from the player to the destination, so its back is compared with the target
    // and its front with the rickshaw.
    EXPECT_LT(Vector3::Distance(map->route.back(), guide->currentDestination->position()), 20.0f);
    EXPECT_LT(Vector3::Distance(map->route.front(), gm->Rickshaw->transform()->position()), 1.0f);

    // The first element is spelled as a pair to give the list its type; the bare braces after it
    // convert to that type.
    for (auto [w, hgt] : {std::pair{1920, 1080}, {1600, 500}, {960, 540}, {1024, 768}}) {
        Screen::SetResolution(w, hgt);
        h.Frame();
        RectTransform* hudFrame = nullptr;
        for (RectTransform* r : FindObjectsOfType<RectTransform>())
            if (r->gameObject()->name == "Minimap") hudFrame = r;
        ASSERT_NE(hudFrame, nullptr);
        const Rect px = hudFrame->screenRect();
        EXPECT_NEAR(map->screenRect.x * w, px.x, 0.5f) << w << "x" << hgt;
        // The map's rectangle is in fractions of the window with y counted from the top, while the
        // control's is in pixels from the bottom. In a 540-high window a frame whose yMax is 520
        // starts 20 pixels from the top, so the map's y must be 20/540.
        EXPECT_NEAR(map->screenRect.y * hgt, hgt - px.yMax(), 0.5f) << w << "x" << hgt;
        EXPECT_NEAR(map->screenRect.width * w, px.width, 0.5f) << w << "x" << hgt;
    }
}

struct WindowCase {
    const char* scene;
    int width, height;
};

// Adds the window parameter to the city fixture, keeping its harness, SetUp and AdvanceSettled.
class ScreenFitTest : public CityLifeTest, public ::testing::WithParamInterface<WindowCase> {};

// Every control that can be reached lies wholly on screen and on no other reachable control.
TEST_P(ScreenFitTest, EveryControlIsOnScreenAndApart) {
    const WindowCase c = GetParam();
    // Set before the load, so the first-visit guide stays away: its mask takes clicks and would
    // make the controls beneath unreachable, dropping them from the check.
    Settings::SetInt(ShowroomTutorial::kDoneKey, 1);
    Screen::SetResolution(c.width, c.height);
    MenuManager::checklevel = 0;
    h.LoadScene(c.scene);
    AdvanceSettled(0.5);
    if (SceneObject* start = FindObject("StartButton")) {  // past the career's mission statement
        UIAutomation::Press(*start->GetComponent<Button>());
        AdvanceSettled(0.2);
    }
    // Brings the layout up to date before rectangles are read.
    Canvas::ForceUpdateCanvases();
    std::vector<std::pair<std::string, Rect>> controls;
    for (Selectable* s : FindObjectsOfType<Selectable>()) {
        if (!UIAutomation::IsReachable(*s)) continue;
        controls.emplace_back(s->name(), RectTransform::Of(s->transform())->screenRect());
    }
    // With an empty list the loops below would pass without checking anything.
    ASSERT_GE(controls.size(), 3u) << c.scene;
    if (std::string_view(c.scene) == "MainMenu") {  // the crowded state: the promotion tiles are up
        EXPECT_TRUE(
            std::any_of(controls.begin(), controls.end(), [](const auto& n) { return n.first == "Panel"; }));
    }
    const Rect screen{0, 0, static_cast<float>(c.width), static_cast<float>(c.height)};
    for (size_t i = 0; i < controls.size(); ++i) {
        const Rect& r = controls[i].second;
        // Half a pixel of slack on each side absorbs rounding in the layout.
        EXPECT_TRUE(r.xMin() >= -0.5f && r.yMin() >= -0.5f && r.xMax() <= screen.xMax() + 0.5f &&
                    r.yMax() <= screen.yMax() + 0.5f)
            << controls[i].first << " is cut off in " << c.scene;
        // Starting at i + 1 compares each pair once and no control with itself: four controls give
        // six pairs.
        for (size_t j = i + 1; j < controls.size(); ++j)
            EXPECT_FALSE(r.Overlaps(controls[j].second))
                << controls[i].first << " and " << controls[j].first << " overlap in " << c.scene;
    }
}

// Each case runs as a test of its own with a fresh harness. The shapes range from 5:4 (1280x1024)
// to 3.2:1 (1600x500).
INSTANTIATE_TEST_SUITE_P(
    Windows, ScreenFitTest,
    ::testing::Values(WindowCase{"MainMenu", 960, 540}, WindowCase{"MainMenu", 800, 600},
                      WindowCase{"MainMenu", 1600, 500}, WindowCase{"CarSelection", 960, 540},
                      WindowCase{"CarSelection", 1024, 768}, WindowCase{"LevelSelection", 1280, 1024},
                      WindowCase{"LevelSelection", 1600, 500}, WindowCase{"GamePlay", 960, 540},
                      WindowCase{"GamePlay", 1600, 500}, WindowCase{"GamePlay", 1024, 768},
                      WindowCase{"Rozarov Edazo", 960, 540}, WindowCase{"Rozarov Edazo", 1600, 500},
                      WindowCase{"Rozarov Edazo", 1280, 1024}));

}  // namespace

/*
 * Plays the career scene through the test harness and checks what a player would see: the
 * vehicle's start, pickup and delivery, pausing, ads, running out of time, stars and the way back
 * to the menu. Tests set the level and any saved settings first, then load the scene and step it
 * by frames or seconds, because the scene objects do their work only while the harness advances.
 * Input arrives as simulated taps, as a scripted driver, or as direct calls on the level
 * controller where driving would take too long. The checks then read the shared singletons,
 * chiefly GameManager::instance, which a scene change replaces.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "content/GamePlayScene.h"
#include "content/career/CareerDriver.h"
#include "content/career/CareerLevels.h"
#include "content/career/CompletionStars.h"
#include "content/career/TimeUpReason.h"
#include "game/career/CareerNames.h"
#include "game/career/DummyCharacters.h"
#include "game/career/GameManager.h"
#include "game/career/LevelCompleteTrigger.h"
#include "game/career/ParkingTrigger.h"
#include "game/career/Vexa_PathFinding.h"
#include "game/career/againTimer.h"
#include "game/shell/MenuManager.h"
#include "platform/engine.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/UIAutomation.h"
#include "platform/primary_ads.h"
#include "platform/vehicle.h"
#include "tests/content/PlayBuildLists.h"
#include "tests/support/Harness.h"

using namespace engine;

namespace {

// Shared base of the scene tests, parameterized ones included. GoogleTest builds a new fixture for
// each test, so each gets its own harness and sets the build list again before any scene is
// loaded.
class GamePlaySceneTest : public ::testing::Test {
protected:
    engine::testing::Harness h;
    void SetUp() override { h.SetBuildList(content_test::CareerBuildList()); }
    // Takes a zero-based level, so Load(0) plays level 1. checklevel has to be set before the
    // scene loads, as that is how the pick reaches it. The one frame afterwards lets the new
    // objects run before a test looks at them.
    void Load(int level) {
        MenuManager::checklevel = level;
        h.LoadScene("GamePlay");
        h.Frame();
    }
    // An object of the level's screen by its path under the canvas, shown or not.
    static SceneObject* Hud(const std::string& path) {
        // Searching from the canvas by path also reaches panels that are still hidden, which tests
        // need in order to switch them on. A missing canvas or a wrong path gives null.
        SceneObject* canvas = FindObject("HUD");
        Transform* t = canvas ? canvas->transform()->Find(path) : nullptr;
        return t ? t->gameObject() : nullptr;
    }
    // A real tap on a control, and the frames that carry it out.
    void Tap(SceneObject* o) {
        // A failed ASSERT returns from this helper only, so the calling test goes on to its next
        // line.
        ASSERT_NE(o, nullptr);
        ASSERT_TRUE(UIAutomation::Press(*o->GetComponent<Selectable>())) << o->name;
        for (int k = 0; k < 3; ++k) h.Frame();
    }
};

TEST_F(GamePlaySceneTest, StartsThePickedLevelWithTheVehicleAtItsStartPoint) {
    Load(0);
    GameManager* gm = GameManager::instance.get();
    ASSERT_NE(gm, nullptr);
    ASSERT_EQ(gm->Levels.size(), static_cast<size_t>(content::career::kCareerLevelCount));
    EXPECT_TRUE(gm->Levels[0]->activeSelf());
    // Exactly one level may be active; the loop starts at 1 because level 0 was checked just
    // above.
    for (size_t i = 1; i < gm->Levels.size(); ++i) EXPECT_FALSE(gm->Levels[i]->activeSelf()) << i;
    ASSERT_TRUE(gm->Rickshaw);
    Vector3 at = gm->Rickshaw->transform()->position();
    EXPECT_LT(Vector3::Distance(at, content::career::kCareerLevels[0].start), 2.0f);
    EXPECT_TRUE(gm->statement->activeSelf());
    EXPECT_EQ(gm->status->text, "Pick up Ravi at the Old Market");
    EXPECT_TRUE(DummyCharacters::instance);
    EXPECT_TRUE(DummyCharacters::instance->Driver->activeSelf());

    // The driver sits on the driver's seat with both hands on the handlebar's grips; the seated
    // passengers wait on the bench behind.
    Transform* car = gm->Rickshaw->transform();
    Transform* driver = DummyCharacters::instance->Driver->transform();
    EXPECT_EQ(driver->parent(), car->Find("Body/DriverSeat"));
    std::vector<Vector3> grips;
    for (Transform* c : car->Find("Body/Handlebar")->children())
        if (c->gameObject()->name == "Grip") grips.push_back(c->position());
    // Must stop here on any other count, since both grips are indexed below.
    ASSERT_EQ(grips.size(), 2u);
    for (const char* hand : {"HandL", "HandR"}) {
        ASSERT_NE(driver->Find(hand), nullptr) << hand;
        const Vector3 p = driver->Find(hand)->position();
        // Each hand is measured to the nearer grip, so the order of the handlebar's children does
        // not matter.
        EXPECT_LT(std::min(Vector3::Distance(p, grips[0]), Vector3::Distance(p, grips[1])), 0.06f) << hand;
    }
    for (const auto& seated : DummyCharacters::instance->Dummys)
        EXPECT_TRUE(seated->transform()->IsChildOf(*car->Find("Body/Seats"))) << seated->name;
}

}  // namespace

namespace {

using content::career::CareerDriver;

// What one drive looked like from outside. Both times are absolute Time::time() readings, so
// callers subtract their own start, and -1 means that the moment never came.
struct DriveLog {
    std::vector<CareerDriver::Phase> phases;
    bool arrowsShown = false;
    float arrivedAt = -1;
    float panelAt = -1;
};

// Plays the loaded level with the scripted driver until the completion panel shows or the
// time limit (plus a little) has passed.
DriveLog Drive(engine::testing::Harness& h, GameManager& gm, CareerDriver& driver) {
    DriveLog log;
    const float start = Time::time();
    // The 20 seconds beyond the limit leave room for the panel to follow a late arrival, and they
    // end the loop when the panel never comes.
    const float limit = gm.timetocomplete + 20.0f;
    while (Time::time() - start < limit) {
        h.Frame();
        // Adds a phase only when it differs from the last one, so the list holds the order of
        // phases and not one entry per frame. A phase that came and went within a single frame
        // would not appear.
        if (log.phases.empty() || log.phases.back() != driver.phase()) log.phases.push_back(driver.phase());
        // The route is looked up again each frame and may be absent. Once any arrow has been seen
        // active, arrowsShown stays true even if the arrows are hidden later.
        if (Vexa_PathFinding* route = Vexa_PathFinding::instance.get())
            for (auto& arrow : route->arrowList)
                log.arrowsShown = log.arrowsShown || (arrow && arrow->activeSelf());
        // The test for a negative value keeps the first frame of arrival; without it the time
        // would move on with each frame spent in Arrived.
        if (driver.phase() == CareerDriver::Phase::Arrived && log.arrivedAt < 0) log.arrivedAt = Time::time();
        if (FindObject("CompletePanel")) {
            log.panelAt = Time::time();
            break;
        }
    }
    return log;
}

// The driver taps START itself, as a player would.
CareerDriver* TakeTheWheel(GameManager&) {
    return SceneObject::Create("Driver")->AddComponent<CareerDriver>();
}

// A taken coin is one whose own object has been switched off, so the count must be read while the
// level still exists. The level index is zero-based.
int CoinsTaken(const GameManager& gm, int level) {
    int taken = 0;
    for (Transform* c : gm.Levels[static_cast<size_t>(level)]->transform()->Find("Coins")->children())
        taken += c->gameObject()->activeSelf() ? 0 : 1;
    return taken;
}

TEST_F(GamePlaySceneTest, AScriptedDriverPlaysLevelOneFromPickupToDelivery) {
    // Known starting values, written before the load, make the unlock and cash checks at the end
    // exact.
    Settings::SetInt("UnlockLevels", 1);
    Settings::SetInt("Cash", 0);
    Load(0);
    GameManager* gm = GameManager::instance.get();
    CareerDriver* driver = TakeTheWheel(*gm);
    ParkingTrigger* pickup = ParkingTrigger::instance.get();
    ASSERT_NE(pickup, nullptr);
    // Kept from before the drive, so that the later check looks at the figure that was waiting at
    // the pickup.
    SceneObject* passenger = pickup->Passenger.get();

    DriveLog log = Drive(h, *gm, *driver);

    EXPECT_FALSE(gm->statement->activeSelf());
    EXPECT_EQ(log.phases, (std::vector<CareerDriver::Phase>{
                              CareerDriver::Phase::ToPickup, CareerDriver::Phase::Boarding,
                              CareerDriver::Phase::ToDestination, CareerDriver::Phase::Arrived}));
    // Stops before the subtraction below, which would mean nothing with panelAt still at -1.
    ASSERT_GT(log.panelAt, 0) << "the completion panel never showed";
    // The panel follows the arrival by one second, give or take a tenth.
    EXPECT_NEAR(log.panelAt - log.arrivedAt, 1.0f, 0.1f);
    EXPECT_TRUE(log.arrowsShown);
    // Boarded: the passenger became seated figure 1 (charactervalue 1) and the vehicle is
    // held at the destination.
    EXPECT_FALSE(passenger->activeSelf());
    EXPECT_TRUE(DummyCharacters::instance->Dummys[0]->activeSelf());
    EXPECT_FALSE(DummyCharacters::instance->Driver->activeSelf());
    EXPECT_TRUE(gm->Rickshaw->rigidbody()->isKinematic);
    EXPECT_TRUE(FindObject("PassengerInfoPanel"));
    // Delivered in time, paid, next level unlocked.
    EXPECT_GT(gm->timescript->time, 5.0f);
    EXPECT_FALSE(gm->failpanel->activeSelf());
    EXPECT_EQ(Settings::GetInt("UnlockLevels"), 2);
    // The delivery pays 100 and each coin 10: with 4 coins taken the cash is 140.
    EXPECT_EQ(Settings::GetInt("Cash"), 100 + 10 * CoinsTaken(*gm, 0));

    // Next plays level 2.
    Ref<GameManager> previous = gm;
    gm->Next();
    h.Frame();
    h.Frame();
    EXPECT_EQ(MenuManager::checklevel, 1);
    ASSERT_TRUE(GameManager::instance);
    EXPECT_FALSE(previous);
    EXPECT_TRUE(GameManager::instance->Levels[1]->activeSelf());
    EXPECT_FALSE(GameManager::instance->Levels[0]->activeSelf());
}

// Every level's time limit leaves a careful driver some margin: a case per level, so that the
// levels drive side by side.
class LevelDeliveryTest : public GamePlaySceneTest, public ::testing::WithParamInterface<int> {};

// The clock starts before the driver has tapped START, so that tap counts towards the time. With a
// limit of 90 seconds, the arrival must come before 81.
TEST_P(LevelDeliveryTest, TheLevelCanBeDeliveredWithinItsTimeLimit) {
    const int level = GetParam();
    Load(level);
    GameManager* gm = GameManager::instance.get();
    ASSERT_TRUE(gm->Levels[level]->activeSelf());
    CareerDriver* driver = TakeTheWheel(*gm);
    const float start = Time::time();
    const float limit = gm->timetocomplete;
    DriveLog log = Drive(h, *gm, *driver);
    ASSERT_GT(log.arrivedAt, 0) << "level " << level + 1 << " not delivered";
    EXPECT_LT(log.arrivedAt - start, limit * 0.9f) << "level " << level + 1;
}

// Range leaves out its end value, so the parameters run from 0 to the level count minus one. The
// names add one: parameter 0 becomes Level1.
INSTANTIATE_TEST_SUITE_P(EveryLevel, LevelDeliveryTest,
                         ::testing::Range(0, content::career::kCareerLevelCount),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "Level" + std::to_string(info.param + 1);
                         });

// The screen's controls reach the level controller through real taps.
TEST_F(GamePlaySceneTest, TheScreensButtonsDriveTheLevel) {
    Load(0);
    GameManager* gm = GameManager::instance.get();
    // Finds controls by name alone, unlike Hud, which needs the full path. Three frames follow
    // each press so that its effect is in place before the next check.
    auto tap = [&](const char* name) {
        SceneObject* o = FindObject(name);
        ASSERT_NE(o, nullptr) << name;
        auto* control = o->GetComponent<Selectable>();
        ASSERT_NE(control, nullptr) << name;
        EXPECT_TRUE(UIAutomation::Press(*control)) << name;
        h.Frame();
        h.Frame();
        h.Frame();
    };
    tap("StartButton");
    EXPECT_FALSE(gm->statement->activeSelf());
    EXPECT_TRUE(gm->timescript->gameObject()->activeSelf());

    tap("PauseButton");
    EXPECT_TRUE(gm->Pausepanel->activeSelf());
    // Pausing slows the clock to a tiny positive scale instead of zero, so code that compares the
    // scale with zero would not notice the pause.
    EXPECT_FLOAT_EQ(Time::timeScale(), 1e-7f);
    tap("ResumeButton");
    EXPECT_FALSE(gm->Pausepanel->activeSelf());
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);

    // The accelerator pedal drives the vehicle through the package's player input.
    SceneObject* pedal = FindObject("Accelerator");
    ASSERT_NE(pedal, nullptr);
    const Vector2 at = UIAutomation::ScreenCenter(*pedal->GetComponent<RectTransform>());
    // The pointer stays down until it is fed false, so the pedal is held for the whole second. The
    // frame after the release lets the input be read again before the throttle is checked.
    Input::FeedPointer(at, true);
    h.Advance(1.0);
    EXPECT_GT(gm->Rickshaw->forwardSpeed(), 1.0f);
    Input::FeedPointer(at, false);
    h.Frame();
    EXPECT_FLOAT_EQ(gm->Rickshaw->input.throttle, 0.0f);

    tap("RotationButton");
    EXPECT_TRUE(gm->tuktuk_body->GetComponent<Animator>()->enabled());
}

// Back from another app (where the resume ad may follow), the player finds a running level
// paused with its panel up; before START nothing changes. A full-screen ad alone holds the
// countdown while it is up.
TEST_F(GamePlaySceneTest, APauseOfTheAppWhileTheCountdownRunsLeavesTheLevelPaused) {
    // With no latency the ad is ready by the next frame, and each interstitial lasts 2 seconds;
    // the waits further down are chosen around that length.
    primary_ads::Sandbox::Get().Configure(primary_ads::SandboxConfig::Parse(
        R"({"units": {"default": {"latency": 0}}, "viewer": {"interstitialSeconds": 2}})"));
    Load(0);
    GameManager* gm = GameManager::instance.get();
    // Leaving and returning before START must not raise the pause panel, as no countdown is
    // running yet.
    Application::SetPaused(true);
    Application::SetPaused(false);
    h.Frame();
    EXPECT_FALSE(gm->Pausepanel->activeSelf()) << "before START";
    ASSERT_TRUE(UIAutomation::Press(*FindObject("StartButton")->GetComponent<Selectable>()));
    h.Advance(0.5);
    ASSERT_TRUE(gm->timescript->gameObject()->activeSelf());

    Application::SetPaused(true);
    h.Advance(5);
    Application::SetPaused(false);
    h.Frame();
    EXPECT_TRUE(gm->Pausepanel->activeSelf()) << "back from another app";
    ASSERT_TRUE(UIAutomation::Press(*FindObject("ResumeButton")->GetComponent<Selectable>()));
    h.Advance(0.5);
    ASSERT_FALSE(gm->Pausepanel->activeSelf());

    std::shared_ptr<primary_ads::InterstitialAd> ad;
    // The callback hands over the ad, and the shared pointer outside it keeps the ad alive while
    // it is on screen.
    primary_ads::InterstitialAd::Load("u", {}, [&](auto loaded, auto) { ad = loaded; });
    h.Frame();
    ASSERT_TRUE(ad);
    ad->Show();
    // Read straight after Show with no frame between, so it is the value the countdown must hold.
    const float countdown = gm->timescript->time;
    // At 1.5 seconds the 2-second ad is still up. The next second takes it to 2.5, when it has
    // closed, and the last one gives the countdown about 1.5 seconds of running, well over the 0.5
    // checked at the end.
    h.Advance(1.5);
    ASSERT_TRUE(primary_ads::Sandbox::Get().FullScreenOverlay());
    EXPECT_FLOAT_EQ(gm->timescript->time, countdown) << "the countdown stands still under the ad";
    h.Advance(1.0);
    ASSERT_FALSE(primary_ads::Sandbox::Get().FullScreenOverlay());
    EXPECT_FALSE(gm->Pausepanel->activeSelf()) << "an ad alone holds the clock, it does not pause the level";
    h.Advance(1.0);
    EXPECT_LT(gm->timescript->time, countdown - 0.5f);
}

}  // namespace

namespace {

using content::career::CompletionStars;
using content::career::TimeUpReason;

// The player's vehicle driving into a zone: the contact its tagged collider makes.
Collider* TaggedCollider(Transform* t) {
    // Searches depth first, the object itself before its children, and returns null when nothing
    // below carries the tag.
    if (Collider* c = t->gameObject()->GetComponent<Collider>())
        if (c->CompareTag(CareerNames::kPlayerTag)) return c;
    for (Transform* child : t->children())
        if (Collider* c = TaggedCollider(child)) return c;
    return nullptr;
}

// Throws instead of returning null, so a vehicle without the tag fails the test with a clear
// message and callers can use the reference directly.
Collider& PlayerCollider(GameManager& gm) {
    Collider* c = TaggedCollider(gm.Rickshaw->transform());
    if (!c) throw std::runtime_error("the player's vehicle has no collider tagged Player");
    return *c;
}

// One moment at which time can run out: name becomes the test's suffix, pickedUp says whether the
// passenger has boarded, and reason is the exact text expected on the panel.
struct TimeUpCase {
    const char* name;
    bool pickedUp;
    const char* reason;
};

class TimeUpReasonTest : public GamePlaySceneTest, public ::testing::WithParamInterface<TimeUpCase> {};

TEST_P(TimeUpReasonTest, TheFailurePanelSaysWhatWentWrong) {
    Load(0);
    GameManager* gm = GameManager::instance.get();
    // Calls the trigger's handler directly with the vehicle's collider, which stands for driving
    // into the pickup zone.
    if (GetParam().pickedUp) ParkingTrigger::instance->OnTriggerEnter(PlayerCollider(*gm));
    // Shortened before the timer starts, so that the 0.5 seconds run out within the one second
    // advanced below.
    gm->timetocomplete = 0.5f;
    gm->StartTimer();
    h.Advance(1.0);
    ASSERT_TRUE(gm->failpanel->activeSelf());
    EXPECT_EQ(Hud("FailPanel/Card/Reason")->GetComponent<Text>()->text, GetParam().reason);
}

INSTANTIATE_TEST_SUITE_P(Moments, TimeUpReasonTest,
                         ::testing::Values(TimeUpCase{"Waiting", false, TimeUpReason::kWaiting},
                                           TimeUpCase{"OnBoard", true, TimeUpReason::kOnBoard}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GamePlaySceneTest, ThePassengerPanelHoldsTheCountdownWhileItIsUp) {
    Load(0);
    GameManager* gm = GameManager::instance.get();
    gm->StartTimer();
    h.Advance(1.0);
    SceneObject* info = Hud("PassengerInfoPanel");
    ASSERT_NE(info, nullptr);
    info->SetActive(true);
    h.Frame();
    // Read one frame after the panel opens, so a last tick in that frame cannot upset the
    // comparison.
    const float held = gm->timescript->time;
    h.Advance(20.0);
    EXPECT_FLOAT_EQ(gm->timescript->time, held);
    Tap(Hud("PassengerInfoPanel/Card/OkButton"));
    EXPECT_FALSE(info->activeSelf());
    h.Advance(1.0);
    // Once the panel is closed the countdown resumes from the held value, with none of the 20
    // seconds taken off.
    EXPECT_LT(gm->timescript->time, held - 0.9f);
}

TEST(CompletionStarsTest, TheTimeLeftEarnsTheStars) {
    struct Row {
        float left, limit;
        int stars;
    };
    // The rows sit on both sides of each boundary: 45 of 90 is half and still earns three stars,
    // 44.9 earns two; 22.5 is a quarter and still earns two, 22.4 earns one. One star is the
    // least, even for negative time left or a limit of zero.
    const Row rows[] = {{90, 90, 3},    {45, 90, 3},   {44.9f, 90, 2}, {22.5f, 90, 2},
                        {22.4f, 90, 1}, {0.5f, 90, 1}, {-3, 90, 1},    {10, 0, 1}};
    for (const Row& r : rows) EXPECT_EQ(CompletionStars::StarsFor(r.left, r.limit), r.stars) << r.left;
}

TEST_F(GamePlaySceneTest, TheCompletionPanelShowsTheStarsTheDeliveryEarned) {
    Load(0);
    GameManager* gm = GameManager::instance.get();
    gm->StartTimer();
    h.Frame();
    // 0.3 of the limit lies between the quarter and the half. Stopping the timer next keeps the
    // value there while the panel reads it.
    gm->timescript->time = gm->timetocomplete * 0.3f;  // two stars' worth left
    gm->timescript->Stop();
    SceneObject* panel = Hud("CompletePanel");
    panel->SetActive(true);
    h.Frame();
    int shown = 0;
    // Slots and stars are numbered from 0, and a star counts as shown when its own object is
    // active.
    for (int k = 0; k < 3; ++k)
        shown += panel->transform()
                         ->Find("Card/StarSlot" + std::to_string(k) + "/Star" + std::to_string(k))
                         ->gameObject()
                         ->activeSelf()
                     ? 1
                     : 0;
    EXPECT_EQ(shown, 2);
}

TEST_F(GamePlaySceneTest, HomeOnThePausePanelGoesToTheMainMenu) {
    Load(0);
    Tap(Hud("MissionStatement/Card/StartButton"));
    Tap(Hud("PauseButton"));
    ASSERT_TRUE(GameManager::instance->Pausepanel->activeSelf());
    Tap(Hud("PausePanel/Card/HomeButton"));
    h.Frame();
    // Index 1 is the Menu entry of the career build list. The time scale must be back at 1 too, or
    // the menu would inherit the paused clock.
    EXPECT_EQ(SceneManager::GetActiveScene()->buildIndex, 1);
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(GamePlaySceneTest, TheStartHintStandsStill) {
    Load(0);
    SceneObject* hint = Hud("MissionStatement/Card/Hint");
    ASSERT_NE(hint, nullptr);
    const Vector3 at = hint->transform()->localPosition();
    // Samples the position at eight moments over 7.2 seconds and compares it exactly, so even a
    // slight drift or bob fails.
    for (int k = 0; k < 8; ++k) {
        h.Advance(0.9);
        EXPECT_EQ(hint->transform()->localPosition(), at);
    }
}

}  // namespace

namespace {

// A showroom that spawned the vehicles before the career scene was ever built leaves the
// templates without the career's parts; the career scene fits them itself.
TEST(GamePlayFittingsTest, TemplatesBuiltEarlierAreFittedWhenTheCareerSceneIsBuilt) {
    // Uses its own harness instead of the fixture, because the template has to exist before the
    // career scene is built.
    engine::testing::Harness h;
    vehicle::VehicleController* early = vehicle::VehicleTemplate(3);
    ASSERT_EQ(early->GetComponent<DummyCharacters>(), nullptr);
    h.SetBuildList(content_test::CareerBuildList());
    MenuManager::checklevel = 0;
    // Selects the same template that was built early, so the car spawned by the scene is a copy of
    // the one being checked.
    Settings::SetInt("SelectedRCCVehicle", 3);
    h.LoadScene("GamePlay");
    h.Frame();
    // The early pointer is used again after the load: the template outlives the scene change and
    // is fitted in place.
    EXPECT_NE(early->GetComponent<DummyCharacters>(), nullptr);
    vehicle::VehicleController* car = GameManager::instance->Rickshaw.get();
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->templateIndex, 3);
    EXPECT_EQ(car->GetComponent<DummyCharacters>()->Dummys.size(), 5u);
    EXPECT_TRUE(car->useFuelConsumption);
}

}  // namespace

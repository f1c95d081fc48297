/*
 * Loads the endless run's scene through the headless harness, disturbs it by a press, a touch, a
 * moved object or a field set by hand, steps the simulated clock and reads back the state of the
 * runner, the panels and the traffic. The fixture builds a new harness and loads the scene again
 * before each test, then keeps pointers to the runner, the game controller and the traffic
 * manager. Input and field changes are followed by at least one frame before their effect is
 * checked, so the order of poke, frame and expectation matters. The flight tests reuse the same
 * fixture and run once for each event that can interrupt a ramp jump.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/RozarovEdazoScene.h"
#include "game/endless/EndlessNames.h"
#include "game/endless/HeliController.h"
#include "game/endless/PickupSpark.h"
#include "game/endless/RunSummary.h"
#include "game/endless/myGameController.h"
#include "game/endless/myPlayerMoves.h"
#include "game/endless/myTrafficManager.h"
#include "game/endless/normalTrafficCarController.h"
#include "platform/engine.h"
#include "platform/engine/Camera.h"
#include "platform/engine/animation/Animator.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/UIAutomation.h"
#include "platform/primary_ads.h"
#include "platform/vehicle.h"
#include "tests/content/PlayBuildLists.h"
#include "tests/support/Harness.h"

using namespace engine;

namespace {

// The three pointers belong to the loaded scene, not to the fixture. A test that loads a scene
// again, directly or through a button, has to look the components up afresh instead of using
// these.
class RozarovEdazoSceneTest : public ::testing::Test {
protected:
    // The build list goes in before the load. The names and build indices that the scene buttons
    // lead to come from it, which the check for index 1 after Home relies on.
    void SetUp() override {
        h.SetBuildList(content_test::EndlessBuildList());
        h.LoadScene("Rozarov Edazo");
        runner = FindObjectOfType<myPlayerMoves>();
        gm = FindObjectOfType<myGameController>();
        tm = FindObjectOfType<myTrafficManager>();
    }
    engine::testing::Harness h;
    myPlayerMoves* runner = nullptr;
    myGameController* gm = nullptr;
    myTrafficManager* tm = nullptr;
};

// The pointers are asserted first because everything below dereferences them. The other checks are
// mostly expectations, so one run reports several unset fields at once.
TEST_F(RozarovEdazoSceneTest, EveryReferenceTheComponentsNeedIsSet) {
    ASSERT_NE(runner, nullptr);
    ASSERT_NE(gm, nullptr);
    ASSERT_NE(tm, nullptr);
    EXPECT_TRUE(runner->gameObject()->CompareTag("Player"));
    EXPECT_TRUE(runner->CrashImage && runner->Destroyer && runner->jumpButton && runner->BoostButton &&
                runner->spark);
    EXPECT_TRUE(runner->coinSound && runner->fuelSound && runner->crashSound);
    EXPECT_TRUE(runner->HC && runner->TM && runner->GM && runner->rb && runner->myAnimation && runner->AD);
    EXPECT_GE(runner->Bravo.size(), 5u);
    for (auto& b : runner->Bravo) EXPECT_TRUE(b);
    ASSERT_EQ(runner->myRoad.size(), 1u);
    EXPECT_EQ(runner->myRoad[0]->name, "RoadPatch2");
    // The animation states are looked up by name, so renaming one in the scene's animator would
    // only show up here or in the middle of a run.
    for (const char* state : {"MoveRight", "MoveLeft", "FlashJump", "SlowingDown"})
        EXPECT_TRUE(runner->myAnimation->HasState(state)) << state;

    EXPECT_TRUE(gm->Fuel && gm->Boost && gm->cash && gm->FailPanl && gm->Heli && gm->PausePan && gm->Heart &&
                gm->Text1 && gm->Text2 && gm->myPlayer);
    EXPECT_EQ(tm->spawnerPoint.size(), 5u);
    EXPECT_GE(tm->normalCars.size(), 4u);
    EXPECT_EQ(tm->coins.size(), 5u);
    // Entry 0 is not one of the coins: it is the row that is moved to carry them along, as the
    // destroyer test does. The coins themselves are entries 1 to 8, hence the loop from 1.
    EXPECT_EQ(tm->pickableCoins.size(), 9u);
    for (size_t c = 1; c < tm->pickableCoins.size(); ++c)
        EXPECT_TRUE(tm->pickableCoins[c]->CompareTag("Finish"));
    EXPECT_TRUE(tm->FuelCan && tm->rampTruck && tm->Battery && tm->cash);
    auto* heli = runner->HC.get();
    // The runner holds this reference under a more general type, so its own fields are reached
    // through a cast. The run test does the same.
    EXPECT_GE(static_cast<HeliController*>(heli)->Latters.size(), 5u);
    EXPECT_NE(FindObjectOfType<Camera>(), nullptr);
    EXPECT_NE(FindObjectOfType<Light>(), nullptr);
}

TEST_F(RozarovEdazoSceneTest, SpawnPointsKeepTheirLanesAheadOfTheRunnerAndTheCameraFollows) {
    h.Advance(2.0);
    const Vector3 r = runner->transform()->position();
    // The bound comes to 10 + 72 = 82, so the runner must have averaged about 36 units a second
    // over the two seconds, measured from z = 10.
    EXPECT_GT(r.z, 10.0f + 2.0f * 50 * 0.8f * 0.9f);
    for (int s = 0; s < 5; ++s) {
        const Vector3 p = tm->spawnerPoint[s]->position();
        // The five points spread evenly about the middle: s = 0 gives x = -5, s = 2 gives 0 and s
        // = 4 gives 5. The distance ahead is measured from where the runner is now, so points left
        // behind at their starting place would fail.
        EXPECT_FLOAT_EQ(p.x, 2.5f * (s - 2));
        EXPECT_NEAR(p.z - r.z, 120.0f, 1e-2f);
    }
    Camera* camera = FindObjectOfType<Camera>();
    EXPECT_NEAR(r.z - camera->transform()->position().z, 9.0f, 1e-2f);
}

// Returns the first button with exactly this name, or null. Pass a parent when panels may share a
// button name, as with Retry and Home on the fail panel. Most callers dereference the result at
// once, so a missing button crashes the test rather than failing it neatly.
Button* Named(const std::string& name, SceneObject* under = nullptr) {
    for (Button* b : FindObjectsOfType<Button>())
        if (b->name() == name && (!under || b->transform()->IsChildOf(*under->transform()))) return b;
    return nullptr;
}

TEST_F(RozarovEdazoSceneTest, TappingTheScreenControlsSteersJumpsBoostsAndPauses) {
    // Checking all five names up front makes the later unchecked lookups valid, and proves that
    // nothing covers the controls at the start of the run.
    for (const char* name : {"Left", "Right", "Jump", "BoostButton", "Pause"}) {
        ASSERT_NE(Named(name), nullptr) << name;
        EXPECT_TRUE(UIAutomation::IsReachable(*Named(name))) << name;
    }
    // A press is given two frames before its result is read. The same pattern follows for the
    // other controls.
    UIAutomation::Press(*Named("Right"));
    h.Frame();
    h.Frame();
    EXPECT_EQ(runner->HorizontalConter, 1);
    UIAutomation::Press(*Named("BoostButton"));
    h.Frame();
    h.Frame();
    EXPECT_TRUE(runner->doubleSpeed);  // the bar starts with 0.3
    UIAutomation::Press(*Named("Pause"));
    h.Frame();
    h.Frame();
    EXPECT_EQ(Time::timeScale(), 0.0f);
    // The pause panel covers the driving controls and offers resume and home.
    EXPECT_FALSE(UIAutomation::IsReachable(*Named("Left")));
    // This press has to work while the time scale is 0, so the interface must not depend on scaled
    // time, or a paused run could never be resumed.
    UIAutomation::Press(*Named("Resume"));
    h.Frame();
    h.Frame();
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(gm->PausePan->activeSelf());
    // The bar is emptied by hand instead of waiting for the boost to use it up. The assertion
    // below then confirms that Jump can be pressed, since otherwise its being locked afterwards
    // would prove nothing.
    gm->Boost->SetFillAmount(0.0f);
    h.Frame();
    ASSERT_TRUE(Named("Jump")->interactable);
    UIAutomation::Press(*Named("Jump"));
    h.Frame();
    h.Frame();
    EXPECT_FALSE(Named("Jump")->interactable);
    EXPECT_FALSE(Named("BoostButton")->interactable);
}

// A full-screen ad over the run (here one the headless scripted viewer watches and closes)
// holds it still and lets it go on; leaving the app pauses it, and the player comes back (to
// the resume ad, then) to the pause panel.
TEST_F(RozarovEdazoSceneTest, AFullScreenAdHoldsTheRunAndLeavingTheAppPausesIt) {
    // Zero latency lets the ad arrive within the single frame stepped after the request, and the
    // two viewer seconds fix when it closes. Both must be configured before the ad is loaded.
    primary_ads::Sandbox::Get().Configure(primary_ads::SandboxConfig::Parse(
        R"({"units": {"default": {"latency": 0}}, "viewer": {"interstitialSeconds": 2}})"));
    h.Advance(1.0);
    std::shared_ptr<primary_ads::InterstitialAd> ad;
    primary_ads::InterstitialAd::Load("u", {}, [&](auto loaded, auto) { ad = loaded; });
    h.Frame();
    ASSERT_TRUE(ad);
    ad->Show();
    // Fuel and position are sampled after Show, so any movement from here on would have happened
    // under the ad.
    const float fuel = gm->Fuel->fillAmount();
    float z = runner->transform()->position().z;
    // 1.5 s is inside the ad's two seconds, so the overlay is still up. The next second takes the
    // total to 2.5 s, by which time it has closed.
    h.Advance(1.5);
    ASSERT_TRUE(primary_ads::Sandbox::Get().FullScreenOverlay());
    EXPECT_FLOAT_EQ(gm->Fuel->fillAmount(), fuel);
    EXPECT_FLOAT_EQ(runner->transform()->position().z, z);
    h.Advance(1.0);
    ASSERT_FALSE(primary_ads::Sandbox::Get().FullScreenOverlay());
    h.Advance(1.0);
    EXPECT_FALSE(gm->PausePan->activeSelf());
    // The run must go on by itself after the ad, without a pause panel. This differs from coming
    // back to the app, checked next.
    EXPECT_GT(runner->transform()->position().z, z + 1.0f);

    Application::SetPaused(true);
    h.Advance(5.0);
    Application::SetPaused(false);
    // The position is read again after the return, so the final comparison covers only the second
    // that follows it and not what happened while the app was away.
    z = runner->transform()->position().z;
    h.Advance(1.0);
    EXPECT_TRUE(gm->PausePan->activeSelf());
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_NEAR(runner->transform()->position().z, z, 0.01f);
}

// The finger numbers tell separate strokes apart, and each stroke is ended before the next begins.
// One stroke may change the lane once at most, however far it travels.
TEST_F(RozarovEdazoSceneTest, SideSwipesChangeOneLanePerStroke) {
    Input::FeedTouch(3, TouchPhase::Began, {900, 600});
    h.Frame();
    // 100 across from the start is too short to count. The next move reaches 300 and does change
    // the lane.
    Input::FeedTouch(3, TouchPhase::Moved, {1000, 610});
    h.Frame();
    EXPECT_EQ(runner->HorizontalConter, 0);
    Input::FeedTouch(3, TouchPhase::Moved, {1200, 620});
    h.Frame();
    EXPECT_EQ(runner->HorizontalConter, 1);
    // Now 600 from the start and 300 past the point where the lane changed, yet the counter must
    // stay at 1 until the finger lifts.
    Input::FeedTouch(3, TouchPhase::Moved, {1500, 620});
    h.Frame();
    Input::FeedTouch(3, TouchPhase::Ended, {1500, 620});
    h.Frame();
    EXPECT_EQ(runner->HorizontalConter, 1);
    // An upward flick is no lane change; a leftward stroke is.
    Input::FeedTouch(4, TouchPhase::Began, {900, 300});
    h.Frame();
    // This stroke goes 150 across but 500 up, so the vertical part dominates and the lane is kept.
    Input::FeedTouch(4, TouchPhase::Moved, {1050, 800});
    h.Frame();
    EXPECT_EQ(runner->HorizontalConter, 1);
    Input::FeedTouch(4, TouchPhase::Ended, {1050, 800});
    h.Frame();
    Input::FeedTouch(5, TouchPhase::Began, {900, 300});
    h.Frame();
    // 200 to the left with only 20 upward counts as a side stroke and takes the counter from 1
    // back to 0.
    Input::FeedTouch(5, TouchPhase::Moved, {700, 320});
    h.Frame();
    EXPECT_EQ(runner->HorizontalConter, 0);
}

TEST_F(RozarovEdazoSceneTest, FailPanelRetriesOrGoesHome) {
    // Emptying the tank is enough to end the run: the next frame notices it, opens the fail panel
    // and stops the runner.
    gm->Fuel->SetFillAmount(0.0f);
    h.Frame();
    ASSERT_TRUE(gm->FailPanl->activeSelf());
    EXPECT_FALSE(runner->canMove);
    UIAutomation::Press(*Named("Retry", gm->FailPanl.get()));
    h.Frame();
    h.Frame();
    h.Frame();
    // Retry loads the scene again, so the fixture's pointers are stale from here on and the new
    // controller must be used for the rest of the test.
    auto* fresh = FindObjectOfType<myGameController>();
    ASSERT_NE(fresh, nullptr);
    EXPECT_FALSE(fresh->FailPanl->activeSelf());
    EXPECT_TRUE(FindObjectOfType<myPlayerMoves>()->canMove);

    fresh->Fuel->SetFillAmount(0.0f);
    h.Frame();
    UIAutomation::Press(*Named("Home", fresh->FailPanl.get()));
    h.Frame();
    h.Frame();
    h.Frame();
    EXPECT_EQ(SceneManager::GetActiveScene()->buildIndex, 1);
}

TEST_F(RozarovEdazoSceneTest, NoticesHideThemselvesAfterTwoSeconds) {
    gm->BravoGift();
    EXPECT_TRUE(gm->Text1->activeSelf());
    // 1.9 s lies just before the two-second limit, and the further 0.2 s takes the total to 2.1 s,
    // just past it. Together they pin down the timing from both sides.
    h.Advance(1.9);
    EXPECT_TRUE(gm->Text1->activeSelf());
    h.Advance(0.2);
    EXPECT_FALSE(gm->Text1->activeSelf());
    EXPECT_TRUE(gm->Heart->activeSelf());
}

TEST_F(RozarovEdazoSceneTest, TheDestroyerBlowsUpTrafficButCollectsNothingForTheRunner) {
    h.Frame();
    auto* car = FindObjectOfType<normalTrafficCarController>();
    ASSERT_NE(car, nullptr);
    // Runner and car are both stopped so that the offsets set below still hold when the destroyer
    // is switched on.
    runner->mySpeed = 0.0f;
    car->trafficSpeed = 0.0f;
    const Vector3 r = runner->transform()->position();
    // The car stands one lane to the right and the coin row one lane to the left, both 8 ahead.
    // Neither is in the runner's own lane, so an ordinary collision cannot explain the result.
    car->transform()->SetPosition({r.x + 2.5f, 0, r.z + 8.0f});
    SceneObject* coin = tm->pickableCoins[1].get();
    coin->SetActive(true);
    tm->pickableCoins[0]->transform()->SetPosition({r.x - 2.5f, 0, r.z + 8.0f});
    Settings::SetInt("Cash", 0);
    // One frame without the destroyer serves as a control: the car must not explode merely from
    // standing there.
    h.Frame();
    EXPECT_FALSE(car->Explosion->activeSelf());
    runner->vibrateNow();
    h.Advance(0.2);
    EXPECT_TRUE(car->Explosion->activeSelf());
    EXPECT_EQ(Settings::GetInt("Cash"), 100);  // the burst only: the coin in reach stays
    EXPECT_TRUE(coin->activeSelf());
}

// Far more traffic than a run reaches: cars that the spawn points put on top of each other meet
// through their trigger zones and are parked (and replaced), never thrown off the road by their
// bodies; every car the manager counts stays on the road, in a lane, within reach of the runner.
TEST_F(RozarovEdazoSceneTest, DenseTrafficStaysOnTheRoad) {
    Log::SetEcho(false);
    // Both figures are raised together, so the target and the level the manager currently works to
    // agree on 20.
    tm->TrafficDensity = tm->currentDensity = 20;
    // 1500 frames of 0.02 s make 30 s of driving. The tank is refilled and the runner released on
    // every frame so that nothing ends the run early, and the traffic is topped up to the full
    // count before each step.
    for (int f = 0; f < 1500; ++f) {
        gm->reFillTank();
        runner->canMove = true;
        while (tm->trafficConter < tm->TrafficDensity) tm->TraffiChecker();
        h.Frame(0.02);
    }
    const Vector3 me = runner->transform()->position();
    const auto cars = FindObjectsOfType<normalTrafficCarController>();
    // An exact match shows that parked cars leave the count and their replacements enter it. A
    // leak either way would show up here.
    EXPECT_EQ(static_cast<int>(cars.size()), tm->TrafficDensity);
    for (normalTrafficCarController* car : cars) {
        const Vector3 p = car->transform()->position();
        EXPECT_EQ(car->gameObject()->layer, EndlessNames::kTrafficLayer);
        // The limit is the centre of the outermost lane plus half a unit, that is 5.5 with the 2.5
        // lane spacing of the spawn points.
        EXPECT_LE(std::abs(p.x), 2 * myPlayerMoves::kLaneWidth + 0.5f) << car->gameObject()->name;
        EXPECT_NEAR(p.y, 0.0f, 0.5f) << car->gameObject()->name;
        EXPECT_GT(p.z - me.z, -12.0f) << car->gameObject()->name;
        EXPECT_LT(p.z - me.z, 200.0f) << car->gameObject()->name;
    }
}

TEST_F(RozarovEdazoSceneTest, DrivingOntoTheRampTruckLaunchesTheRickshaw) {
    h.Frame();
    SceneObject* ramp = tm->rampTruck.get();
    const Vector3 r = runner->transform()->position();
    // The ramp is placed straight ahead in the runner's current lane, so no steering is needed to
    // reach it.
    ramp->transform()->SetPosition({r.x, 0, r.z + 30.0f});
    ramp->SetActive(true);
    bool launched = false;
    // Allows up to two seconds to reach the ramp and stops on the first frame of the jump, so the
    // waits below are counted from the launch.
    for (int f = 0; f < 120 && !launched; ++f) {
        h.Frame(1.0 / 60);
        launched = runner->myAnimation->IsInState("FlashJump");
    }
    ASSERT_TRUE(launched);
    EXPECT_FALSE(runner->jumpButton->interactable);
    EXPECT_FALSE(runner->BoostButton->interactable);
    EXPECT_GT(runner->rb->velocity().z, 20.0f);
    // 1.3 s after the launch the destroyer is on. After 2.9 s in all it is off again and both
    // buttons are back.
    h.Advance(1.3);
    EXPECT_TRUE(runner->DestroyNow);
    h.Advance(1.6);
    EXPECT_FALSE(runner->DestroyNow);
    EXPECT_TRUE(runner->jumpButton->interactable);
    EXPECT_TRUE(runner->BoostButton->interactable);
}

TEST_F(RozarovEdazoSceneTest, TheHudCountsTheDistanceDuringTheRun) {
    SceneObject* hud = FindObject("HUD");
    ASSERT_NE(hud, nullptr);
    Transform* counter = hud->transform()->Find("DistanceBox/DistanceCounter");
    ASSERT_NE(counter, nullptr);
    EXPECT_TRUE(counter->gameObject()->activeInHierarchy());
    auto* summary = FindObjectOfType<RunSummary>();
    ASSERT_NE(summary, nullptr);
    // The waits add up, so the counter is read at 1.0 s and again at 3.5 s. A figure written only
    // once would fail the second time.
    for (double seconds : {1.0, 2.5}) {
        h.Advance(seconds);
        // The figure the end panel will give, in whole metres.
        const int metres = static_cast<int>(std::floor(summary->driven()));
        // Guards the comparison below: a distance stuck at zero would otherwise match a counter
        // showing zero.
        ASSERT_GT(metres, 10);
        EXPECT_EQ(counter->gameObject()->GetComponent<Text>()->text, std::to_string(metres) + " m");
    }
}

// Every run starts through the start gate, with a chime and a sparkle ("Respawn").
TEST_F(RozarovEdazoSceneTest, TheRunStartsThroughAChimingGate) {
    SceneObject* gate = FindObject("StartGate");
    ASSERT_NE(gate, nullptr);
    EXPECT_TRUE(gate->CompareTag("Respawn"));
    // Each flag stays set once seen, because the sparkle and the chime need not be playing on the
    // same frame. They have one second to appear.
    bool sparkled = false, chimed = false;
    for (int f = 0; f < 60 && !(sparkled && chimed); ++f) {
        h.Frame(1.0 / 60);
        sparkled = sparkled || runner->spark->isPlaying();
        chimed = chimed || runner->AD->isPlaying();
    }
    EXPECT_TRUE(sparkled);
    EXPECT_TRUE(chimed);
    EXPECT_EQ(Settings::GetInt("Cash"), 0);  // a chime, not a coin
}

// Pedestrian islands stand on the lane lines of both road patches ("People"): a lane change
// that runs into one swerves back; a runner settled in its lane passes it by.
TEST_F(RozarovEdazoSceneTest, PedestrianIslandsSendALaneChangeBack) {
    std::vector<SceneObject*> islands;
    for (SceneObject* o : FindGameObjectsWithTag("People")) islands.push_back(o);
    ASSERT_GE(islands.size(), 4u);
    int onPatch[2] = {0, 0};
    for (SceneObject* o : islands)
        for (int p = 0; p < 2; ++p)
            onPatch[p] +=
                o->transform()->IsChildOf(*FindObject(p == 0 ? "RoadPatch1" : "RoadPatch2")->transform()) ? 1
                                                                                                          : 0;
    EXPECT_GT(onPatch[0], 0);
    EXPECT_GT(onPatch[1], 0);

    // The first island of the first patch, on the line between two lanes.
    SceneObject* island = islands.front();
    const Vector3 at = island->transform()->position();
    // Rounding down matters left of the centre. With lanes 2.5 wide, an island at x = 1.25 gives
    // 0.5 and lane 0, while one at -1.25 gives -0.5 and lane -1, where a plain cast would give 0.
    const int from = static_cast<int>(std::floor(at.x / myPlayerMoves::kLaneWidth));  // the lane left of it
    // Traffic is turned off and the cars already out are hidden, so that only the island can
    // interfere with the lane change.
    tm->TrafficDensity = 0;
    for (auto* car : FindObjectsOfType<normalTrafficCarController>()) car->gameObject()->SetActive(false);
    // The lane number and the position are set to match. Otherwise the runner would start out of
    // its lane and drift sideways on its own.
    runner->HorizontalConter = from;
    const Vector3 r = runner->transform()->position();
    runner->transform()->SetPosition({myPlayerMoves::kLaneWidth * from, r.y, at.z - 4.0f});
    h.Frame(0.02);
    runner->ChangeLine("right");
    h.Advance(1.0, 0.02);
    // The lane number has to return along with the body. If only the position came back, the next
    // steering input would start from the wrong lane.
    EXPECT_EQ(runner->HorizontalConter, from);
    EXPECT_NEAR(runner->transform()->position().x, myPlayerMoves::kLaneWidth * from, 0.05f);

    // Settled in a lane beside an island, the runner drives on in its lane.
    runner->transform()->SetPosition({myPlayerMoves::kLaneWidth * from, r.y, at.z - 4.0f});
    h.Advance(1.0, 0.02);
    EXPECT_EQ(runner->HorizontalConter, from);
    EXPECT_FALSE(runner->moveLeft || runner->moveRight);
}

// Something that happens to the runner in the middle of a ramp flight.
struct FlightEvent {
    // Also becomes the last part of the test's name, so it must be unique among the events and
    // hold only letters and digits.
    const char* name;
    // A plain function pointer, so the lambdas in the list below cannot capture anything and act
    // only through the runner they are given.
    void (*happen)(myPlayerMoves&);
};

// The fixture already derives from the test base class, so only the parameter interface is added.
// Every event gets its own freshly loaded scene and its own flight.
class RampFlightTest : public RozarovEdazoSceneTest, public ::testing::WithParamInterface<FlightEvent> {};

// A crash or a lane change in the air used to cut the flight's animation short: the body was
// left hanging high over the road (traffic drove under it until the next ramp) and the jump
// and boost stayed locked, as the flight's end never came.
TEST_P(RampFlightTest, TheFlightLandsAndUnlocksTheButtonsWhateverHappensInTheAir) {
    h.Frame();
    SceneObject* ramp = tm->rampTruck.get();
    const Vector3 r = runner->transform()->position();
    ramp->transform()->SetPosition({r.x, 0, r.z + 30.0f});
    ramp->SetActive(true);
    for (int f = 0; f < 120 && !runner->myAnimation->IsInState("FlashJump"); ++f) h.Frame(1.0 / 60);
    ASSERT_TRUE(runner->myAnimation->IsInState("FlashJump"));
    // 0.4 s into the flight the body is well up, so the event strikes in the middle of it and not
    // at takeoff or landing.
    h.Advance(0.4, 1.0 / 60);
    // The jump lifts this child while the height is read relative to the runner, so the runner's
    // own position would not reveal a body left in the air.
    Transform* body = runner->transform()->Find("Body");
    ASSERT_GT(body->localPosition().y, 2.0f);  // high in the air
    GetParam().happen(*runner);
    // 1.4 s after the launch the body must be down and the destroyer on, just as in an undisturbed
    // flight.
    h.Advance(1.0, 1.0 / 60);
    EXPECT_NEAR(body->localPosition().y, 0.0f, 0.05f);
    EXPECT_TRUE(runner->DestroyNow);
    // Three seconds after the launch the buttons must be free. The height is checked again in case
    // unlocking them or a late lane animation lifts the body once more.
    h.Advance(1.6, 1.0 / 60);
    EXPECT_TRUE(runner->jumpButton->interactable);
    EXPECT_TRUE(runner->BoostButton->interactable);
    EXPECT_NEAR(body->localPosition().y, 0.0f, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(
    Events, RampFlightTest,
    ::testing::Values(FlightEvent{"Crash",
                                  [](myPlayerMoves& m) {
                                      m.mySpeed = 0.01f;  // as the traffic car does
                                      m.resumeSpeed();
                                  }},
                      FlightEvent{"LaneRight", [](myPlayerMoves& m) { m.ChangeLine("right"); }},
                      FlightEvent{"LaneLeft", [](myPlayerMoves& m) { m.ChangeLine("left"); }},
                      FlightEvent{"BounceBack",
                                  [](myPlayerMoves& m) {
                                      // Turning back straight after the change, before any frame
                                      // has passed, leaves two sideways moves interrupting the
                                      // same flight.
                                      m.ChangeLine("right");
                                      m.GoBack();
                                  }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RozarovEdazoSceneTest, TheEndOfTheRampJumpSwitchesTheDestroyerOn) {
    // Starts the state directly, without a ramp, so the timing belongs to the animation itself:
    // still off at 1.0 s and on by 1.3 s.
    runner->myAnimation->Play("FlashJump");
    h.Advance(1.0);
    EXPECT_FALSE(runner->DestroyNow);
    h.Advance(0.3);
    EXPECT_TRUE(runner->DestroyNow);
    EXPECT_TRUE(runner->Destroyer->activeSelf());
}

}  // namespace

namespace {

// The runner is the showroom's rickshaw: its wheels roll as it runs, a lane change steers the
// front wheel, and its driver sits at the handlebar.
TEST_F(RozarovEdazoSceneTest, TheRunnersWheelsRollWithTheRunAndTheFrontWheelSteersIntoALaneChange) {
    auto* roller = runner->GetComponent<vehicle::WheelRoller>();
    ASSERT_NE(roller, nullptr);
    ASSERT_EQ(roller->wheels.size(), 3u);
    ASSERT_TRUE(roller->fork);
    Transform* t = runner->transform();
    ASSERT_NE(t->Find("Body/DriverSeat/Driver"), nullptr);
    for (const char* part : {"Body/Canopy", "Body/TailLight", "Body/Headlight"})
        EXPECT_NE(t->Find(part), nullptr) << part;

    h.Frame();
    // The rotation is compared over a single frame, which must turn the wheel by more than one
    // degree.
    const Quaternion before = roller->wheels[1]->localRotation();
    h.Frame();
    EXPECT_GT(Quaternion::Angle(before, roller->wheels[1]->localRotation()), 1.0f);
    // The steering is close to straight before the lane change, so the turn measured afterwards
    // comes from the change alone.
    EXPECT_NEAR(roller->steer(), 0.0f, 1.0f);
    runner->ChangeLine("right");
    float steered = 0;
    for (int f = 0; f < 10; ++f) {
        h.Frame();
        // Keeps the largest angle over ten frames, since the wheel may already be straightening by
        // the last one. A turn to the right counts as positive.
        steered = std::max(steered, roller->steer());
    }
    EXPECT_GT(steered, 3.0f);
}

TEST_F(RozarovEdazoSceneTest, TheRunnerWearsTheRickshawChosenInTheShowroom) {
    auto canopyOf = [](myPlayerMoves* r) {
        return r->transform()->Find("Body/Canopy")->GetComponent<MeshRenderer>()->color;
    };
    EXPECT_EQ(canopyOf(runner), vehicle::Catalogue()[0].canopy);  // a new player's free one
    // The choice is stored before the scene is loaded again, and the new runner is then looked up,
    // as the old pointer went with the old scene.
    Settings::SetInt("SelectedRCCVehicle", 3);
    h.LoadScene("Rozarov Edazo");
    auto* again = FindObjectOfType<myPlayerMoves>();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(canopyOf(again), vehicle::Catalogue()[3].canopy);
    // The tub is checked as well as the canopy, so a runner that took only one of the two colours
    // from the chosen entry would fail.
    EXPECT_EQ(again->transform()->Find("Body/Tub")->GetComponent<MeshRenderer>()->color,
              vehicle::Catalogue()[3].body);
}

}  // namespace

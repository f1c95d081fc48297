/*
 * Drives the endless runner through its lanes, crash, jump, boost, trigger zones and checkpoints.
 * Lane calls change the lane counter at once and set a direction flag, and the physics steps then
 * carry the runner over; Settle steps until both flags are clear. Zones are entered by passing a
 * collider to OnTriggerEnter, so no test has to run to one. TakeAnimations returns the animations
 * played and empties the record, so it is also called just to discard earlier ones. Buttons, bars,
 * helicopter and traffic are reached through the rig and share their state with the runner.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/engine/input/Handheld.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/physics/CapsuleCollider.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "tests/support/EndlessRig.h"

using namespace engine;
using endless_test::EndlessRig;

namespace {

class RunnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        rig = EndlessRig::Load(h);
        // Discards whatever played while the scene loaded, so a test sees only the animations it
        // causes.
        rig.TakeAnimations();
    }
    myPlayerMoves& runner() { return *rig.runner; }
    float X() { return runner().transform()->position().x; }
    float Z() { return runner().transform()->position().z; }
    void Steps(int n) { EndlessRig::Steps(h, n); }
    // Steps until the lane change in progress is over (or a limit is reached).
    int Settle() {
        int n = 0;
        // The limit turns a lane change that does not end into a failed check instead of an
        // endless loop.
        while ((runner().moveLeft || runner().moveRight) && n < 500) {
            Steps(1);
            ++n;
        }
        return n;
    }
    // Enters a checkpoint zone directly, without running there, so several can follow each other
    // within one test.
    void Checkpoint() { runner().OnTriggerEnter(*EndlessRig::Zone("SpawnGifts")); }
    // The runner's own per-step arithmetic, without contact corrections from the ground.
    void PureMotion() { runner().GetComponent<Rigidbody>()->isKinematic = true; }

    engine::testing::Harness h;
    EndlessRig rig;
};

// ---- lanes ----

TEST_F(RunnerTest, LaneChangeEasesTenPercentPerStepAndSnapsOntoTheLaneCentre) {
    PureMotion();
    runner().ChangeLine("right");
    EXPECT_EQ(rig.TakeAnimations(), std::vector<std::string>{"MoveRight"});
    Steps(1);
    EXPECT_NEAR(X(), 0.25f, 1e-5f);
    Steps(1);
    // Each step covers a tenth of what is left: 0.25 first, then 0.225, which gives 0.475.
    EXPECT_NEAR(X(), 0.25f + (2.5f - 0.25f) * 0.1f, 1e-5f);
    Settle();
    // An exact comparison: easing alone would only come close to 2.5, so the end must be a snap.
    EXPECT_EQ(X(), 2.5f);
    EXPECT_EQ(runner().HorizontalConter, 1);
}

// A direction and the outermost lane it leads to; lanes count from -2 on the left to 2 on the
// right.
struct EdgeCase {
    const char* direction;
    int lane;
};

class RunnerEdgeTest : public RunnerTest, public ::testing::WithParamInterface<EdgeCase> {};

TEST_P(RunnerEdgeTest, OuterLaneIgnoresAFurtherChangeOutwards) {
    PureMotion();
    const EdgeCase c = GetParam();
    // Two settled changes lead from the middle to the outer lane.
    for (int k = 0; k < 2; ++k) {
        runner().ChangeLine(c.direction);
        Settle();
    }
    ASSERT_EQ(runner().HorizontalConter, c.lane);
    const float x = X();
    // Drops the animations of the two changes, so that the ignored third one must leave the list
    // empty.
    rig.TakeAnimations();
    runner().ChangeLine(c.direction);
    EXPECT_EQ(runner().HorizontalConter, c.lane);
    EXPECT_FALSE(runner().moveLeft);
    EXPECT_FALSE(runner().moveRight);
    EXPECT_TRUE(rig.TakeAnimations().empty());
    Steps(5);
    EXPECT_EQ(X(), x);
}

INSTANTIATE_TEST_SUITE_P(Edges, RunnerEdgeTest,
                         ::testing::Values(EdgeCase{"right", 2}, EdgeCase{"left", -2}));

TEST_F(RunnerTest, OtherDirectionTextsDoNothing) {
    // The text has to match exactly: a capital letter or a trailing space is enough for it to be
    // ignored.
    for (const char* text : {"", "Right", "up", "left "}) {
        runner().ChangeLine(text);
        EXPECT_EQ(runner().HorizontalConter, 0) << text;
        EXPECT_FALSE(runner().moveLeft || runner().moveRight) << text;
    }
    EXPECT_TRUE(rig.TakeAnimations().empty());
}

TEST_F(RunnerTest, TwoQuickRightsReachTheOuterLaneInOneMotion) {
    PureMotion();
    runner().ChangeLine("right");
    // At x = 0.475 the first change is still far from over when the second arrives.
    Steps(2);
    runner().ChangeLine("right");
    // The counter jumps to the outer lane at once, although the runner is still near the middle.
    EXPECT_EQ(runner().HorizontalConter, 2);
    float last = X();
    int steps = 0;
    while (runner().moveRight && steps < 500) {
        Steps(1);
        ++steps;
        // The second change must not pull the runner back at any step.
        EXPECT_GE(X(), last);
        // It never settles on the middle lane on its way.
        if (runner().moveRight) {
            EXPECT_LT(X(), 5.0f);
        }
        last = X();
    }
    EXPECT_EQ(X(), 5.0f);
}

TEST_F(RunnerTest, GoBackWhileSettledDoesNothing) {
    // With no change in progress there is no earlier lane to return to.
    runner().GoBack();
    EXPECT_EQ(runner().HorizontalConter, 0);
    EXPECT_FALSE(runner().moveLeft || runner().moveRight);
    EXPECT_TRUE(rig.TakeAnimations().empty());
}

TEST_F(RunnerTest, GoBackDuringAMoveReturnsToTheLaneItCameFrom) {
    PureMotion();
    runner().ChangeLine("left");
    // Four steps leave the runner at about -0.86, clearly between the two lanes.
    Steps(4);
    ASSERT_LT(X(), 0.0f);
    rig.TakeAnimations();
    runner().GoBack();
    // Going back restores the counter and swaps the direction flags at once; the way back then
    // eases and snaps like any other change.
    EXPECT_EQ(runner().HorizontalConter, 0);
    EXPECT_TRUE(runner().moveRight);
    EXPECT_FALSE(runner().moveLeft);
    EXPECT_EQ(rig.TakeAnimations(), std::vector<std::string>{"MoveRight"});
    Settle();
    EXPECT_EQ(X(), 0.0f);
}

struct KeyCase {
    KeyCode key;
    bool jumpLocked;  // the on-screen JUMP is not interactable (after a jump, on a ramp, boosting)
    int lane;
    bool jumps;
};

class RunnerKeyTest : public RunnerTest, public ::testing::WithParamInterface<KeyCase> {};

// The lane keys steer whatever the buttons say; Space is JUMP's key and keeps its lock.
TEST_P(RunnerKeyTest, LaneKeysSteerAlwaysAndSpaceJumpsOnlyWhenJumpWould) {
    const KeyCase c = GetParam();
    // The button's own state is the jump lock, so setting it here stands for any of the reasons it
    // may be off.
    rig.jumpButton->interactable = !c.jumpLocked;
    auto* rb = runner().GetComponent<Rigidbody>();
    // Kept as the base for the comparison below, so a small speed from resting on the ground does
    // not count as a jump.
    const float vy = rb->velocity().y;
    Input::FeedKey(c.key, true);
    // One frame as long as one physics step, so a lane key has been handled by the time it
    // returns.
    h.Frame(0.02);
    EXPECT_EQ(runner().HorizontalConter, c.lane);
    // Held down, the key acts once; the lift comes with the next physics step.
    h.Frame(0.02);
    EXPECT_EQ(runner().HorizontalConter, c.lane);
    // A jump adds 8 units/s, and the gravity of a step or two still leaves it well above 5.
    EXPECT_EQ(rb->velocity().y > vy + 5.0f, c.jumps);
    Input::FeedKey(c.key, false);
    h.Frame();
}

// A and D run with the jump locked to show that steering ignores it, while Space is tried both
// ways.
INSTANTIATE_TEST_SUITE_P(
    Keys, RunnerKeyTest,
    ::testing::Values(KeyCase{KeyCode::A, true, -1, false}, KeyCase{KeyCode::LeftArrow, false, -1, false},
                      KeyCase{KeyCode::D, true, 1, false}, KeyCase{KeyCode::RightArrow, false, 1, false},
                      KeyCase{KeyCode::Space, false, 0, true}, KeyCase{KeyCode::Space, true, 0, false}));

TEST_F(RunnerTest, SpacePressedAgainAndAgainJumpsOnceInFiveSeconds) {
    auto* rb = runner().GetComponent<Rigidbody>();
    float highest = 0.0f;
    const float ground = runner().transform()->position().y;
    // Each press takes 11 frames of 0.02 seconds, so all six fall within about 1.3 seconds, well
    // inside the five-second lock.
    for (int press = 0; press < 6; ++press) {
        Input::FeedKey(KeyCode::Space, true);
        h.Frame(0.02);
        Input::FeedKey(KeyCode::Space, false);
        for (int f = 0; f < 10; ++f) {
            h.Frame(0.02);
            // Measured from the starting height, so the result is the rise itself.
            highest = std::max(highest, runner().transform()->position().y - ground);
        }
    }
    EXPECT_LT(rb->velocity().y, 9.0f);
    // One lift of 8 units/s under gravity rises a little over 3 units.
    EXPECT_LT(highest, 4.0f);
    // Counted from the last press, so the five seconds since the first one are certainly over.
    h.Advance(5.0);
    EXPECT_TRUE(rig.jumpButton->interactable);
}

// ---- crash ----

struct CrashCase {
    // Where the runner is placed and the lane counter that goes with it, then the lane and
    // direction expected after the crash.
    float x;
    int lane;
    int laneAfter;
    bool movesRight;
};

class RunnerCrashTest : public RunnerTest, public ::testing::WithParamInterface<CrashCase> {};

TEST_P(RunnerCrashTest, CrashPushesOneLaneTowardsTheCentreSide) {
    const CrashCase c = GetParam();
    Vector3 p = runner().transform()->position();
    // Position and counter are set together, which puts the runner in a lane without stepping
    // through a change.
    runner().transform()->SetPosition({c.x, p.y, p.z});
    runner().HorizontalConter = c.lane;
    runner().mySpeed = 0.01f;  // what the traffic car sets before the crash reaction
    runner().resumeSpeed();
    EXPECT_EQ(runner().HorizontalConter, c.laneAfter);
    EXPECT_EQ(runner().moveRight, c.movesRight);
    // The push goes one way or the other, so exactly one flag is set.
    EXPECT_EQ(runner().moveLeft, !c.movesRight);
    // Only the slowing-down state plays; the push has no lane animation.
    EXPECT_EQ(rig.TakeAnimations(), std::vector<std::string>{"SlowingDown"});
}

// The side is chosen by x and not by the counter. Above 0 the push goes left, otherwise right, so
// 0 leads to lane 1 but 0.01, with the same counter, leads to lane -1.
INSTANTIATE_TEST_SUITE_P(Lanes, RunnerCrashTest,
                         ::testing::Values(CrashCase{0.0f, 0, 1, true}, CrashCase{2.5f, 1, 0, false},
                                           CrashCase{-2.5f, -1, 0, true}, CrashCase{5.0f, 2, 1, false},
                                           CrashCase{0.01f, 0, -1, false}));

TEST_F(RunnerTest, CrashShowsTheOverlayHalfASecondAndRegainsSpeedAfterOne) {
    runner().mySpeed = 0.01f;
    runner().resumeSpeed();
    SceneObject* overlay = runner().CrashImage.get();
    EXPECT_TRUE(overlay->activeSelf());
    h.Advance(0.45);
    EXPECT_TRUE(overlay->activeSelf());
    EXPECT_FLOAT_EQ(runner().mySpeed, 0.01f);
    // 0.55 seconds after the crash, past the overlay's half second but before the speed returns.
    h.Advance(0.1);
    EXPECT_FALSE(overlay->activeSelf());
    h.Advance(0.5);
    // The speed ends half a unit above the crash value: 0.01 + 0.5 = 0.51.
    EXPECT_FLOAT_EQ(runner().mySpeed, 0.51f);
}

// ---- forward motion, boost, jump ----

TEST_F(RunnerTest, RunsMySpeedPerPhysicsStepWhateverTheFrameLength) {
    PureMotion();
    const float z0 = Z();
    h.Frame(0.1);  // five physics steps in one frame
    // A frame of 0.1 seconds holds five steps of 0.02, each moving the runner by its speed of 0.5,
    // so 2.5 units in all.
    EXPECT_NEAR(Z() - z0, 5 * 0.5f, 1e-4f);
    runner().canMove = false;
    const float z1 = Z();
    Steps(10);
    EXPECT_EQ(Z(), z1);
}

TEST_F(RunnerTest, BoostRunsTwoPerStepAndLeavesMySpeedAsItWas) {
    PureMotion();
    // Different from the usual 0.5, so the check after the boost shows that this very value was
    // kept.
    runner().mySpeed = 0.3f;
    runner().useBoost();
    EXPECT_TRUE(runner().doubleSpeed);
    EXPECT_FALSE(rig.jumpButton->interactable);
    EXPECT_TRUE(rig.boostButton->interactable);
    auto* rb = runner().GetComponent<Rigidbody>();
    auto* capsule = runner().GetComponent<CapsuleCollider>();
    // The two go together: as a trigger the capsule is no longer held up by the ground, so gravity
    // has to be off or the runner would sink.
    EXPECT_FALSE(rb->useGravity);
    EXPECT_TRUE(capsule->isTrigger());
    const float z0 = Z();
    Steps(10);
    // Ten steps of 2 units, with mySpeed playing no part.
    EXPECT_NEAR(Z() - z0, 20.0f, 1e-3f);
    runner().TurnOffBoost();
    EXPECT_FALSE(runner().doubleSpeed);
    EXPECT_TRUE(rb->useGravity);
    EXPECT_FALSE(capsule->isTrigger());
    EXPECT_TRUE(rig.jumpButton->interactable);
    EXPECT_FLOAT_EQ(runner().mySpeed, 0.3f);
    const float z1 = Z();
    Steps(10);
    // Back to ten steps of 0.3.
    EXPECT_NEAR(Z() - z1, 3.0f, 1e-3f);
}

TEST_F(RunnerTest, JumpLocksBothButtonsForFiveSeconds) {
    auto* rb = runner().GetComponent<Rigidbody>();
    const float vy = rb->velocity().y;
    runner().jumpNow();
    EXPECT_FALSE(rig.jumpButton->interactable);
    EXPECT_FALSE(rig.boostButton->interactable);
    // The lift shows up in the velocity only after a physics step, whereas the buttons lock right
    // away.
    Steps(1);
    EXPECT_GT(rb->velocity().y, vy + 5.0f);
    h.Advance(4.8);
    EXPECT_FALSE(rig.jumpButton->interactable);
    // About 5.1 seconds after the jump, just past the lock.
    h.Advance(0.3);
    EXPECT_TRUE(rig.jumpButton->interactable);
    EXPECT_TRUE(rig.boostButton->interactable);
}

TEST_F(RunnerTest, DestroyerZoneLastsOneAndAHalfSecondsThenVibrates) {
    // Both start locked, so finding them usable at the end proves that the zone's end unlocks
    // them.
    rig.jumpButton->interactable = false;
    rig.boostButton->interactable = false;
    // Only the difference is checked, because earlier activity may already have counted.
    const int vibrations = Handheld::vibrationCount();
    runner().vibrateNow();
    EXPECT_TRUE(runner().DestroyNow);
    EXPECT_TRUE(runner().Destroyer->activeSelf());
    h.Advance(1.4);
    EXPECT_TRUE(runner().DestroyNow);
    EXPECT_EQ(Handheld::vibrationCount(), vibrations);
    // 1.55 seconds in total, just past the end of the zone.
    h.Advance(0.15);
    EXPECT_FALSE(runner().DestroyNow);
    EXPECT_EQ(Handheld::vibrationCount(), vibrations + 1);
    EXPECT_FALSE(runner().Destroyer->activeSelf());
    EXPECT_TRUE(rig.jumpButton->interactable);
    EXPECT_TRUE(rig.boostButton->interactable);
}

// ---- trigger zones ----

TEST_F(RunnerTest, RoadPatchMovesAheadOnceAndTheGuardHoldsForThreeSeconds) {
    SceneObject* patchA = EndlessRig::Named("PatchA");
    SceneObject* patchB = EndlessRig::Named("PatchB");
    patchB->transform()->SetPosition({0, 0, -5000});  // somewhere else, to see it move
    Collider* zoneA = EndlessRig::Zone("SpawnRoad", patchA);
    Collider* zoneB = EndlessRig::Zone("SpawnRoad", patchB);
    runner().OnTriggerEnter(*zoneA);
    // The other patch is placed one patch length beyond the one entered, which lies at the origin.
    EXPECT_EQ(patchB->transform()->position(), (Vector3{0, 0, myPlayerMoves::kRoadPatchLength}));
    // The patch just entered moves to the front of the list, so the other one is next to be moved.
    EXPECT_EQ(runner().myRoad[0].get(), patchA);
    EXPECT_TRUE(runner().sureOneTrigger);

    h.Advance(2.9);
    runner().OnTriggerEnter(*zoneB);
    // The guard still holds after 2.9 seconds, so entering the second patch moves nothing.
    EXPECT_EQ(patchA->transform()->position(), Vector3{});
    h.Advance(0.15);
    EXPECT_FALSE(runner().sureOneTrigger);
    runner().OnTriggerEnter(*zoneB);
    // Patch B now lies at one length, so A goes to two. The tolerance allows for rounding at that
    // distance.
    EXPECT_NEAR(patchA->transform()->position().z, 2 * myPlayerMoves::kRoadPatchLength, 1e-2f);
    EXPECT_EQ(runner().myRoad[0].get(), patchB);
}

TEST_F(RunnerTest, PickupZonesFeedTheRunController) {
    rig.fuel->SetFillAmount(0.3f);
    SceneObject* can = EndlessRig::Named("FuelCan");
    can->SetActive(true);
    // The zone is a part of the can, and the whole can is switched off once it has been used.
    runner().OnTriggerEnter(*EndlessRig::Zone("MovePosition", can));
    EXPECT_FLOAT_EQ(rig.fuel->fillAmount(), 1.0f);
    EXPECT_FALSE(can->activeSelf());

    SceneObject* battery = EndlessRig::Named("Battery");
    battery->SetActive(true);
    runner().OnTriggerEnter(*EndlessRig::Zone("Bcycle", battery));
    // One battery adds 0.2 to the bar, enough for 40 steps of boost.
    EXPECT_FLOAT_EQ(rig.boost->fillAmount(), 0.2f);
    EXPECT_FALSE(battery->activeSelf());

    Settings::SetInt("Cash", 40);
    Collider* coin = EndlessRig::Zone("Finish");
    runner().OnTriggerEnter(*coin);
    EXPECT_FALSE(coin->gameObject()->activeSelf());
    // 40 plus the 10 a coin is worth, both in the saved value and on the label.
    EXPECT_EQ(Settings::GetInt("Cash"), 50);
    EXPECT_EQ(rig.gm->cash->text, "50");

    // "Respawn" only sounds.
    runner().OnTriggerEnter(*EndlessRig::Zone("Respawn"));
    EXPECT_EQ(Settings::GetInt("Cash"), 50);
    EXPECT_FLOAT_EQ(rig.fuel->fillAmount(), 1.0f);
}

TEST_F(RunnerTest, RampZoneLaunchesForwardAndLocksTheButtons) {
    runner().OnTriggerEnter(*EndlessRig::Zone("LeftDoor"));
    auto* rb = runner().GetComponent<Rigidbody>();
    // Read without a step in between, so the zone sets the velocity itself: 35 units/s straight
    // ahead, with nothing sideways.
    EXPECT_NEAR(rb->velocity().z, 35.0f, 1e-3f);
    EXPECT_NEAR(rb->velocity().x, 0.0f, 1e-3f);
    EXPECT_FALSE(rig.jumpButton->interactable);
    EXPECT_FALSE(rig.boostButton->interactable);
    EXPECT_EQ(rig.TakeAnimations(), std::vector<std::string>{"FlashJump"});
}

// The run's end stops the rickshaw where it is, also with the ramp's launch still on it.
TEST_F(RunnerTest, AStoppedRunStandsStillEvenRightAfterARampLaunch) {
    runner().OnTriggerEnter(*EndlessRig::Zone("LeftDoor"));
    Steps(1);
    runner().canMove = false;
    // One step for the stop to take hold before the position is noted.
    Steps(1);
    const float z = Z();
    // A full second of steps: at the launch speed of 35 units/s any motion left over would show
    // clearly.
    Steps(50);
    EXPECT_NEAR(Z(), z, 1e-3f);
}

TEST_F(RunnerTest, PeopleZoneSendsTheRunnerBack) {
    runner().ChangeLine("right");
    // Acts like GoBack: the change to the right is still in progress, so the runner turns round to
    // lane 0.
    runner().OnTriggerEnter(*EndlessRig::Zone("People"));
    EXPECT_EQ(runner().HorizontalConter, 0);
    EXPECT_TRUE(runner().moveLeft);
}

// ---- checkpoints ----

TEST_F(RunnerTest, CheckpointResetsRotationAndPlacesTheNextPickups) {
    // Turned and tilted, so the reset to no rotation can be seen.
    runner().transform()->SetRotation(Quaternion::Euler(0, 20, 5));
    Checkpoint();
    EXPECT_EQ(runner().transform()->rotation(), Quaternion::identity());
    EXPECT_TRUE(rig.tm->FuelCan->activeSelf());
    EXPECT_TRUE(rig.heli->gameObject()->activeSelf());
    // Cleared by the helicopter's flight, and set again only when its drop is collected.
    EXPECT_FALSE(rig.gm->canFly);
}

class RunnerSpeedGrowthTest : public RunnerTest, public ::testing::WithParamInterface<float> {};

TEST_P(RunnerSpeedGrowthTest, SpeedGrowsByATenthOnlyWhileBelowOne) {
    const float start = GetParam();
    runner().mySpeed = start;
    // Enough for the lowest start: 0.01 needs ten additions to reach 1.01, and the other
    // checkpoints must add nothing.
    for (int k = 0; k < 15; ++k) Checkpoint();
    if (start >= 1.0f) {
        EXPECT_EQ(runner().mySpeed, start);
    } else {
        // The small allowance covers rounding in the repeated additions of 0.1.
        EXPECT_GE(runner().mySpeed, 1.0f - 1e-5f);
        EXPECT_LT(runner().mySpeed, 1.1f);
    }
}

// 0.999 is the highest start that still grows, ending at 1.099, while 1.0 already stays as it is.
INSTANTIATE_TEST_SUITE_P(StartingSpeeds, RunnerSpeedGrowthTest,
                         ::testing::Values(0.01f, 0.5f, 0.95f, 0.999f, 1.0f, 1.4f));

TEST_F(RunnerTest, DensityIsRaisedFromOneToThreeToFiveThenStays) {
    std::vector<int> seen;
    for (int k = 0; k < 4; ++k) {
        Checkpoint();
        seen.push_back(rig.tm->TrafficDensity);
    }
    EXPECT_EQ(seen, (std::vector<int>{3, 5, 5, 5}));
}

TEST_F(RunnerTest, FreeResumeIsGrantedOnceAfterTheFifthDrop) {
    // One round per drop: a checkpoint sends the helicopter, the drop is released and collected,
    // and its reward appears. Collecting raises heli->i and sets canFly, without which the next
    // checkpoint would send nothing.
    for (int drop = 0; drop < 5; ++drop) {
        Checkpoint();
        ASSERT_TRUE(rig.heli->gameObject()->activeSelf()) << drop;
        ASSERT_FALSE(rig.gm->canFly);
        EXPECT_FALSE(rig.gm->freeResume);
        h.Advance(3.6);  // the drop is released
        SceneObject* dropObject = rig.drops[drop];
        ASSERT_EQ(dropObject->transform()->parent(), nullptr);
        runner().OnTriggerEnter(*dropObject->GetComponent<Collider>());
        EXPECT_EQ(rig.heli->i, drop + 1);
        EXPECT_TRUE(rig.bravo[drop]->activeSelf());
        EXPECT_TRUE(rig.gm->canFly);
        // 4.7 seconds after the start, past the flight's end at 4.5, so the next round finds the
        // helicopter off.
        h.Advance(1.1);  // the helicopter switches itself off; the drop and reward are gone
        EXPECT_FALSE(rig.heli->gameObject()->activeSelf());
    }
    // The sixth checkpoint finds the five drops used up, so it grants the free resume instead of a
    // flight.
    Checkpoint();
    EXPECT_FALSE(rig.heli->gameObject()->activeSelf());
    EXPECT_TRUE(rig.gm->freeResume);
    EXPECT_TRUE(rig.gm->Heart->activeSelf());
    EXPECT_TRUE(rig.gm->Text1->activeSelf());
    EXPECT_FALSE(runner().freeRevive);

    // Cleared by hand, so that a second grant at any of the next three checkpoints would show.
    rig.gm->freeResume = false;
    rig.gm->Text1->SetActive(false);
    for (int k = 0; k < 3; ++k) Checkpoint();
    EXPECT_FALSE(rig.gm->freeResume);
    EXPECT_FALSE(rig.gm->Text1->activeSelf());
}

TEST_F(RunnerTest, ACheckpointWhileTheHelicopterIsStillUpLeavesTheNextFlightToTheNextCheckpoint) {
    Checkpoint();
    h.Advance(3.6);
    // Collected 3.6 seconds into the flight: canFly is set again while the helicopter stays up
    // until 4.5.
    runner().OnTriggerEnter(*rig.drops[0]->GetComponent<Collider>());
    ASSERT_TRUE(rig.gm->canFly);
    Checkpoint();  // a boosting runner reaches it before the helicopter has left
    EXPECT_TRUE(rig.heli->gameObject()->activeSelf());
    // The flag must survive this checkpoint, or the second drop would not come at the next one.
    EXPECT_TRUE(rig.gm->canFly);
    h.Advance(1.1);
    ASSERT_FALSE(rig.heli->gameObject()->activeSelf());
    Checkpoint();
    EXPECT_TRUE(rig.heli->gameObject()->activeSelf());
    EXPECT_FALSE(rig.gm->canFly);
    EXPECT_TRUE(rig.drops[1]->activeSelf());
    h.Advance(3.6);
    EXPECT_EQ(rig.drops[1]->transform()->parent(), nullptr);  // the second drop is released
}

TEST_F(RunnerTest, AnUncollectedDropSendsNoFurtherHelicopter) {
    Checkpoint();
    // The flight is over but its drop was not collected, so heli->i stays at 0 and the next
    // checkpoint sends nothing.
    h.Advance(5.0);
    ASSERT_FALSE(rig.heli->gameObject()->activeSelf());
    Checkpoint();
    EXPECT_FALSE(rig.heli->gameObject()->activeSelf());
    EXPECT_EQ(rig.heli->i, 0);
}

}  // namespace

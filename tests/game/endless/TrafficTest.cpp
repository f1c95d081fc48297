/*
 * Loads an endless-run scene and checks how the traffic manager, its cars, the ramp truck and the
 * pickups behave in it. By the time a test body starts the rig is loaded and the first car is on
 * the road. The tests then set public fields, call spawn methods or trigger handlers directly and
 * advance the harness by frames or seconds, reading back counters, positions, cash and boost.
 * Counters and pool size are compared with the active cars, because parked cars stay in the pool
 * for reuse. A second fixture places a standing car and lets physics steps produce the contacts.
 */
#include <gtest/gtest.h>

#include <set>

#include "game/endless/myRAmpController.h"
#include "game/endless/normalTrafficCarController.h"
#include "platform/engine/Texture2D.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "tests/support/EndlessRig.h"

using namespace engine;
using endless_test::EndlessRig;

namespace {

class TrafficTest : public ::testing::Test {
protected:
    void SetUp() override { rig = EndlessRig::Load(h); }
    void Steps(int n) { EndlessRig::Steps(h, n); }
    myTrafficManager& tm() { return *rig.tm; }
    // Finds active cars, so parked ones are left out: the pool can hold two cars while this
    // returns one. Each call builds a new list, so call it again after cars have been parked or
    // replaced.
    std::vector<normalTrafficCarController*> ActiveCars() {
        return FindObjectsOfType<normalTrafficCarController>();
    }
    int ActiveCount() { return static_cast<int>(ActiveCars().size()); }
    // Lanes run from index 0, the leftmost, to 4, the rightmost.
    float SpawnX(int i) { return tm().spawnerPoint[i]->position().x; }
    Collider* CarCollider(normalTrafficCarController* car) { return car->GetComponent<Collider>(); }
    Collider* RunnerCollider() { return rig.runner->GetComponent<Collider>(); }

    // Declared before rig, so the harness is constructed first and destroyed last.
    engine::testing::Harness h;
    EndlessRig rig;
};

TEST_F(TrafficTest, StartPutsOneCarOnASpawnPointAndAnotherFiveSecondsLater) {
    EXPECT_EQ(tm().trafficConter, 1);
    EXPECT_EQ(tm().totalTraffic.size(), 1u);
    auto* car = ActiveCars().at(0);
    // The car sits on a lane of the spawn row (it has moved on by a frame).
    std::set<float> lanes;
    // The lookup below compares floats exactly. That works because the car drives along z and its
    // x must stay what the spawn point gave it.
    for (int i = 0; i < 5; ++i) lanes.insert(SpawnX(i));
    EXPECT_EQ(lanes.count(car->transform()->position().x), 1u);
    EXPECT_EQ(car->transform()->rotation(), Quaternion::identity());
    rig.runner->canMove = false;  // keep the first car ahead
    // 4.8 s and then 5.1 s in total bracket the five-second mark from both sides.
    h.Advance(4.8);
    EXPECT_EQ(tm().trafficConter, 1);
    h.Advance(0.3);
    EXPECT_EQ(tm().trafficConter, 2);
    EXPECT_EQ(ActiveCount(), 2);
    // Twenty more seconds would leave room for four more five-second periods, so a repeating spawn
    // would show here.
    h.Advance(20);
    EXPECT_EQ(tm().trafficConter, 2);  // not repeated
}

TEST_F(TrafficTest, DensityRoutineServesHalfTheGapOneCarEveryFiveSeconds) {
    rig.runner->canMove = false;
    h.Advance(5.1);
    // The numbers below build on two cars being out, so the test stops here if that is not so.
    ASSERT_EQ(tm().trafficConter, 2);
    // First checkpoint: density 3, gap 1: one car after 5 s.
    tm().TrafficDensity = 3;
    // The coroutine is started by hand, so its five seconds count from this point: nothing at 4.9
    // s, one car at 5.1 s.
    tm().StartCoroutine(tm().checkDensity());
    h.Advance(4.9);
    EXPECT_EQ(tm().currentDensity, 2);
    h.Advance(0.2);
    EXPECT_EQ(tm().currentDensity, 3);
    EXPECT_EQ(tm().trafficConter, 3);
    // Second: density 5, gap 2: still one car, as both sides of the gap move.
    tm().TrafficDensity = 5;
    tm().StartCoroutine(tm().checkDensity());
    h.Advance(5.1);
    EXPECT_EQ(tm().currentDensity, 4);
    EXPECT_EQ(tm().trafficConter, 4);
    // Three more periods pass and the density stays at 4, one below the target of 5, which shows
    // that the routine has ended rather than paused.
    h.Advance(15);
    EXPECT_EQ(tm().currentDensity, 4);
    EXPECT_EQ(tm().trafficConter, 4);
}

TEST_F(TrafficTest, ACarTenUnitsBehindIsParkedAndReplacedAtOnce) {
    // The runner must stay exactly where the test puts it, or the distances below would drift.
    rig.runner->canMove = false;
    auto* car = ActiveCars().at(0);
    Transform* runnerT = rig.runner->transform();
    const Vector3 r = runnerT->position();
    // One frame of 1/30 s moves the car a unit before it measures.
    runnerT->SetPosition({r.x, r.y, car->transform()->position().z + 11.2f});
    // The car starts 11.2 behind, gains about 1 in this frame and measures about 10.2, just past
    // the limit of ten.
    h.Frame();
    EXPECT_FALSE(car->gameObject()->activeSelf());
    // One car left and one came, so the counter ends where it began.
    EXPECT_EQ(tm().trafficConter, 1);
    EXPECT_EQ(ActiveCount(), 1);
    EXPECT_EQ(tm().totalTraffic.size(), 2u);  // the replacement came while this one was still out
    // The next replacement reuses the parked car.
    auto* second = ActiveCars().at(0);
    runnerT->SetPosition({r.x, r.y, second->transform()->position().z + 11.2f});
    // The pool stays at two because the first car, parked a frame earlier, is free to come back
    // while the second one leaves.
    h.Frame();
    EXPECT_EQ(tm().totalTraffic.size(), 2u);
    EXPECT_TRUE(car->gameObject()->activeSelf());
    EXPECT_FALSE(second->gameObject()->activeSelf());
}

TEST_F(TrafficTest, PoolStopsGrowingAtASteadyDensity) {
    // A runner faster than the traffic overtakes car after car, touching none of them.
    rig.runner->mySpeed = 1.5f;
    // With a kinematic body and no collider the runner passes through traffic, so no crash can
    // slow it down during the long run.
    rig.runner->GetComponent<Rigidbody>()->isKinematic = true;
    RunnerCollider()->SetEnabled(false);
    // Target and current density are set equal, which leaves no gap for the density routine to
    // fill.
    tm().TrafficDensity = 5;
    tm().currentDensity = 5;
    // The car from the start plus these four make the five expected below.
    for (int k = 0; k < 4; ++k) tm().GenerateNormalCar();
    std::vector<size_t> sizes;
    for (int s = 0; s < 12; ++s) {
        // Refilled before each 10 s stretch, so the 120 s run never depends on one tank.
        rig.fuel->SetFillAmount(1.0f);
        h.Advance(10);
        sizes.push_back(tm().totalTraffic.size());
        EXPECT_EQ(tm().trafficConter, 5);
        EXPECT_EQ(ActiveCount(), 5);
    }
    // sizes[5] is taken after 60 s and the last entry after 120 s, so the second half of the run
    // must end with no more cars than the first.
    EXPECT_EQ(sizes[5], sizes.back());
    EXPECT_LE(sizes.back(), 10u);
}

TEST_F(TrafficTest, ShownCarsArePaintedFromTheirListAndStartCalm) {
    auto* car = ActiveCars().at(0);
    // The car is put into the opposite state first, so the last two checks prove that showing it
    // resets both.
    car->Explosion->SetActive(true);
    car->canExplode = true;
    std::set<const Texture2D*> paints;
    for (int k = 0; k < 30; ++k) {
        // Switching the object off and on makes the car go through being shown again, which is
        // when it takes a paint.
        car->gameObject()->SetActive(false);
        car->gameObject()->SetActive(true);
        const auto& paint = car->carMt->texture;
        EXPECT_NE(std::find(car->carTs.begin(), car->carTs.end(), paint), car->carTs.end());
        paints.insert(paint.get());
    }
    // Paints are counted by texture address, so the sizes match when each entry of the list is a
    // different texture and has turned up within the 30 showings.
    EXPECT_EQ(paints.size(), car->carTs.size());
    EXPECT_FALSE(car->Explosion->activeSelf());
    EXPECT_FALSE(car->canExplode);
}

TEST_F(TrafficTest, FuelCanOnTheLeftmostLaneBringsNoRamp) {
    bool sawRamp = false, sawNone = false;
    for (int k = 0; k < 60; ++k) {
        // A ramp that is still active is left where it is, so it has to be cleared before each
        // round.
        tm().rampTruck->SetActive(false);
        // No game time passes in this loop, so the coins that follow a fuel can one second later
        // do not interfere.
        tm().spawnFuel();
        const float fuelX = tm().FuelCan->transform()->position().x;
        EXPECT_TRUE(tm().FuelCan->activeSelf());
        if (fuelX == SpawnX(0)) {
            EXPECT_FALSE(tm().rampTruck->activeSelf());
            sawNone = true;
        } else {
            ASSERT_TRUE(tm().rampTruck->activeSelf());
            // The ramp goes one lane to the left of the can: a can at x = 2.5 puts it at x = 0.
            // Lane 0 has no lane to its left, hence the other branch.
            EXPECT_EQ(tm().rampTruck->transform()->position().x, fuelX - 2.5f);
            sawRamp = true;
        }
    }
    // The lane varies between calls, so this makes sure that both branches were really exercised.
    EXPECT_TRUE(sawRamp && sawNone);
}

TEST_F(TrafficTest, ARampStillOnTheRoadIsNotMoved) {
    tm().rampTruck->transform()->SetPosition({2.5f, 0.5f, 40});
    tm().rampTruck->SetActive(true);
    // Repeated because a single call might pick a lane that brings no ramp anyway.
    for (int k = 0; k < 20; ++k) {
        tm().spawnFuel();
        EXPECT_EQ(tm().rampTruck->transform()->position(), (Vector3{2.5f, 0.5f, 40}));
    }
}

TEST_F(TrafficTest, CoinRowOnTheRightmostLaneBringsNoBoostPickup) {
    bool sawBattery = false, sawNone = false;
    for (int k = 0; k < 60; ++k) {
        tm().Battery->SetActive(false);
        // Element 0 gives the position of the row, while the elements from 1 on are the ones
        // switched off here and expected back on after the call.
        for (size_t c = 1; c < tm().pickableCoins.size(); ++c) tm().pickableCoins[c]->SetActive(false);
        tm().pickcoin();
        for (size_t c = 1; c < tm().pickableCoins.size(); ++c)
            EXPECT_TRUE(tm().pickableCoins[c]->activeSelf());
        const float rowX = tm().pickableCoins[0]->transform()->position().x;
        if (rowX == SpawnX(4)) {
            EXPECT_FALSE(tm().Battery->activeSelf());
            sawNone = true;
        } else {
            ASSERT_TRUE(tm().Battery->activeSelf());
            // The mirror image of the ramp: the pickup goes one lane to the right, so a row at x =
            // 0 puts it at x = 2.5, and lane 4 has no room for it.
            EXPECT_EQ(tm().Battery->transform()->position().x, rowX + 2.5f);
            sawBattery = true;
        }
    }
    EXPECT_TRUE(sawBattery && sawNone);
}

TEST_F(TrafficTest, CoinsAndBoostFollowTheFuelCanOneSecondLater) {
    tm().spawnFuel();
    SceneObject* coin = tm().pickableCoins[1].get();
    EXPECT_FALSE(coin->activeSelf());
    // 0.9 s and 1.1 s bracket the one-second delay.
    h.Advance(0.9);
    EXPECT_FALSE(coin->activeSelf());
    h.Advance(0.2);
    EXPECT_TRUE(coin->activeSelf());
}

TEST_F(TrafficTest, AnExplosionPaysOnceAndThrowsFiveCoinsApart) {
    Settings::SetInt("Cash", 7);
    auto* car = ActiveCars().at(0);
    // The reward is 100, so 7 becomes 107 both in the settings and on the label.
    car->ExplodeNow();
    EXPECT_EQ(Settings::GetInt("Cash"), 107);
    EXPECT_EQ(tm().cash->text, "107");
    EXPECT_TRUE(car->Explosion->activeSelf());
    // A second contact while it burns pays nothing more.
    car->ExplodeNow();
    EXPECT_EQ(Settings::GetInt("Cash"), 107);

    auto shown = [&] {
        int n = 0;
        for (auto& c : tm().coins) n += c->activeSelf() ? 1 : 0;
        return n;
    };
    EXPECT_EQ(shown(), 1);
    std::vector<int> counts;
    for (int f = 0; f < 30; ++f) {
        // counts[f] is taken after f + 1 frames: counts[5] is at 0.06 s, just past the second
        // coin, and counts[20] at 0.21 s, just past the fifth.
        h.Frame(0.01);
        counts.push_back(shown());
    }
    // One more coin every 0.05 s of game time (frames of 0.01 s).
    EXPECT_EQ(counts[3], 1);
    EXPECT_EQ(counts[5], 2);
    EXPECT_EQ(counts[10], 3);
    EXPECT_EQ(counts[20], 5);
    EXPECT_EQ(Settings::GetInt("Cash"), 107);

    // With the 0.3 s already spent this makes 0.95 s, and the next step 1.05 s, so the burning car
    // is parked after about one second.
    h.Advance(0.65);
    EXPECT_TRUE(car->gameObject()->activeSelf());
    h.Advance(0.1);
    EXPECT_FALSE(car->gameObject()->activeSelf());
}

TEST_F(TrafficTest, TouchingCarsVanishSilentlyUnlessTheDestroyerIsOn) {
    rig.runner->canMove = false;
    tm().TrafficDensity = 2;
    tm().GenerateNormalCar();
    h.Frame();  // the new car starts
    auto cars = ActiveCars();
    ASSERT_EQ(cars.size(), 2u);
    Settings::SetInt("Cash", 0);
    // Both handlers are called because a contact is reported to each of the two cars.
    cars[0]->OnTriggerEnter(*CarCollider(cars[1]));
    cars[1]->OnTriggerEnter(*CarCollider(cars[0]));
    EXPECT_EQ(Settings::GetInt("Cash"), 0);
    // Each parked itself and asked for a replacement.
    EXPECT_FALSE(cars[0]->gameObject()->activeSelf() && cars[1]->gameObject()->activeSelf());
    EXPECT_EQ(tm().trafficConter, 2);
    EXPECT_EQ(ActiveCount(), 2);

    // Gives the replacements a frame to start before they are used.
    h.Frame();
    cars = ActiveCars();
    rig.runner->DestroyNow = true;
    rig.boost->SetFillAmount(0.0f);
    cars[0]->OnTriggerEnter(*CarCollider(cars[1]));
    cars[1]->OnTriggerEnter(*CarCollider(cars[0]));
    // Each explosion pays 100 and adds 0.05 boost, so two give 200 and 0.1.
    EXPECT_EQ(Settings::GetInt("Cash"), 200);
    EXPECT_NEAR(rig.boost->fillAmount(), 0.1f, 1e-6f);
    EXPECT_TRUE(cars[0]->Explosion->activeSelf());
    EXPECT_TRUE(cars[1]->Explosion->activeSelf());
}

TEST_F(TrafficTest, ASideContactShovesTheCarAsideAndArmsIt) {
    rig.runner->canMove = false;
    auto* car = ActiveCars().at(0);
    Transform* t = car->transform();
    t->SetPosition({2.5f, 0.5f, 30});
    // No frame passes before the contact, so the lane change has begun but the runner is still
    // left of the car at x = 2.5.
    rig.runner->ChangeLine("right");
    car->OnTriggerEnter(*RunnerCollider());
    EXPECT_EQ(rig.runner->HorizontalConter, 0);  // sent back
    EXPECT_TRUE(rig.runner->moveLeft);
    EXPECT_EQ(t->position().x, 5.0f);  // away from the runner on its left
    EXPECT_TRUE(car->canExplode);

    // An armed car explodes when it touches another one.
    tm().TrafficDensity = 2;
    tm().GenerateNormalCar();
    h.Frame();
    // The newly generated car is expected second in the list, after the one already held in car.
    auto* other = ActiveCars().at(1);
    Settings::SetInt("Cash", 0);
    car->OnTriggerEnter(*CarCollider(other));
    EXPECT_EQ(Settings::GetInt("Cash"), 100);
    // Exploding uses up the armed state.
    EXPECT_FALSE(car->canExplode);

    // A car left of the runner goes further left.
    auto* third = other;
    third->transform()->SetPosition({-2.5f, 0.5f, 30});
    third->OnTriggerEnter(*RunnerCollider());
    EXPECT_EQ(third->transform()->position().x, -5.0f);
}

TEST_F(TrafficTest, ABoostingRunnerBlowsCarsUpAndGainsBoost) {
    rig.boost->SetFillAmount(0.5f);
    // No time passes between this and the contact, so the gain is exactly 0.05 on top of 0.5.
    rig.gm->TurnOnBoost();
    auto* car = ActiveCars().at(0);
    Settings::SetInt("Cash", 0);
    car->OnTriggerEnter(*RunnerCollider());
    EXPECT_EQ(Settings::GetInt("Cash"), 100);
    EXPECT_NEAR(rig.boost->fillAmount(), 0.55f, 1e-6f);
    // Unlike a side contact without boost, this one does not push the runner to another lane.
    EXPECT_EQ(rig.runner->HorizontalConter, 0);
}

TEST_F(TrafficTest, DisableCarParksItCalmly) {
    auto* car = ActiveCars().at(0);
    car->canExplode = true;
    car->Explosion->SetActive(true);
    car->disableCar();
    EXPECT_FALSE(car->gameObject()->activeSelf());
    EXPECT_FALSE(car->canExplode);
    EXPECT_FALSE(car->Explosion->activeSelf());
    EXPECT_EQ(tm().trafficConter, 1);
}

TEST_F(TrafficTest, RampTruckDrivesAheadSlowlyAndLeavesBehindOrOnACar) {
    rig.runner->canMove = false;
    SceneObject* ramp = tm().rampTruck.get();
    ramp->transform()->SetPosition({0, 0.5f, 20});
    ramp->SetActive(true);
    h.Frame();
    h.Frame();  // 12 units per second
    // Two frames of 1/30 s at 12 units per second move it 0.8, from 20 to 20.8.
    EXPECT_NEAR(ramp->transform()->position().z, 20.8f, 1e-4f);
    ramp->GetComponent<myRAmpController>()->OnTriggerEnter(*CarCollider(ActiveCars().at(0)));
    EXPECT_FALSE(ramp->activeSelf());

    // In the next frame the ramp gains 0.4 and is still 10.1 behind the runner, far enough to be
    // switched off.
    ramp->transform()->SetPosition({0, 0.5f, rig.runner->transform()->position().z - 10.5f});
    ramp->SetActive(true);
    h.Frame();
    EXPECT_FALSE(ramp->activeSelf());
}

}  // namespace

namespace {

// The same reactions, reached through the physics engine's contacts.
class TrafficContactTest : public TrafficTest {
protected:
    // Takes the first active car, stops it and puts it at p, so later contacts depend on the
    // runner's movement alone.
    normalTrafficCarController* CarAt(Vector3 p) {
        auto* car = ActiveCars().at(0);
        car->trafficSpeed = 0.0f;  // parked in front of the runner
        car->transform()->SetPosition(p);
        return car;
    }
};

TEST_F(TrafficContactTest, RunningIntoACarIsACrash) {
    const float z = rig.runner->transform()->position().z;
    auto* car = CarAt({0, 0, z + 6.0f});
    Steps(30);
    EXPECT_TRUE(rig.runner->CrashImage->activeSelf());
    // The crash drops the speed to 0.01, and 1.1 s later it is back up by 0.5.
    EXPECT_FLOAT_EQ(rig.runner->mySpeed, 0.01f);
    // Pushed one lane aside; which side depends on where the impact left it around x = 0.
    EXPECT_EQ(std::abs(rig.runner->HorizontalConter), 1);
    // The direction flag must agree with the lane: 1 means pushed right, -1 pushed left.
    EXPECT_EQ(rig.runner->moveRight, rig.runner->HorizontalConter == 1);
    EXPECT_TRUE(car->gameObject()->activeSelf());
    h.Advance(1.1);
    EXPECT_NEAR(rig.runner->mySpeed, 0.51f, 1e-5f);
}

TEST_F(TrafficContactTest, SteeringIntoACarAlongsideBouncesBackAndShovesIt) {
    const float z = rig.runner->transform()->position().z;
    // Standing still keeps the runner level with the car, so they can meet only sideways.
    rig.runner->mySpeed = 0.0f;
    auto* car = CarAt({2.5f, 0, z});
    rig.runner->ChangeLine("right");
    Steps(20);
    EXPECT_EQ(rig.runner->HorizontalConter, 0);
    EXPECT_TRUE(car->canExplode);
    // The shove is one lane, from 2.5 to 5, with some tolerance because physics moves the bodies
    // here.
    EXPECT_NEAR(car->transform()->position().x, 5.0f, 0.05f);
    EXPECT_FALSE(rig.runner->CrashImage->activeSelf());
}

TEST_F(TrafficContactTest, BoostingThroughACarBlowsItUpAndItsCoinsFlyToTheRunner) {
    Settings::SetInt("Cash", 0);
    const float z = rig.runner->transform()->position().z;
    auto* car = CarAt({0, 0, z + 12.0f});
    rig.boost->SetFillAmount(1.0f);
    rig.gm->TurnOnBoost();
    Steps(15);
    EXPECT_TRUE(car->Explosion->activeSelf());
    EXPECT_EQ(Settings::GetInt("Cash"), 100);
    EXPECT_FALSE(rig.runner->CrashImage->activeSelf());
    EXPECT_FLOAT_EQ(rig.runner->mySpeed, 0.5f);
    // The burst: five coins come out and fly into the runner once it has slowed down to them.
    int shown = 0;
    for (auto& c : tm().coins) shown += c->activeSelf() ? 1 : 0;
    // How many coins are out depends on which of the 15 steps brought the contact, so just the
    // first is certain.
    EXPECT_GE(shown, 1);
    rig.boost->SetFillAmount(0.0f);
    rig.runner->mySpeed = 0.0f;
    // Four more coins at 0.05 s each need 0.2 s, so 0.25 s is enough for the whole burst.
    h.Advance(0.25);
    for (auto& c : tm().coins) EXPECT_TRUE(c->activeSelf());
    EXPECT_FALSE(car->gameObject()->activeSelf());  // left behind and parked
    h.Advance(6.0);
    for (auto& c : tm().coins) EXPECT_FALSE(c->activeSelf());
}

TEST_F(TrafficContactTest, CarsThatMeetLeaveTheRoadAndAreReplaced) {
    rig.runner->canMove = false;
    tm().TrafficDensity = 2;
    tm().GenerateNormalCar();
    h.Frame();
    auto cars = ActiveCars();
    ASSERT_EQ(cars.size(), 2u);
    const float z = rig.runner->transform()->position().z;
    // Both cars stand still in one lane, so they can meet only through being placed three units
    // apart.
    for (auto* c : cars) c->trafficSpeed = 0.0f;
    cars[0]->transform()->SetPosition({-2.5f, 0, z + 40});
    cars[1]->transform()->SetPosition({-2.5f, 0, z + 43});
    Settings::SetInt("Cash", 0);
    Steps(3);
    // Neither car is armed and the destroyer is off, so the meeting pays nothing.
    EXPECT_EQ(Settings::GetInt("Cash"), 0);
    EXPECT_EQ(tm().trafficConter, 2);
    EXPECT_EQ(ActiveCount(), 2);
    for (auto* c : ActiveCars()) EXPECT_GT(std::abs(c->transform()->position().z - (z + 41.5f)), 1.0f);
}

}  // namespace

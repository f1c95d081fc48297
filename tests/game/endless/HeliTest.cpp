/*
 * Times a helicopter's flight and checks the smaller props that go with it: a rotor, a homing coin
 * and a short-lived reward. The fixture builds the helicopter switched off with three drops
 * beneath it, and Show starts a flight by placing it and switching it on. The index heli->i picks
 * the drop, so it must be set before Show. A flight lets its drop go after 3.5 seconds of game
 * time and switches the helicopter off at 4.5.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "game/endless/CoinsMovement.h"
#include "game/endless/DestroyBravo.h"
#include "game/endless/HeliController.h"
#include "game/endless/HeliFan.h"
#include "platform/engine.h"
#include "platform/engine/animation/Animator.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/SphereCollider.h"
#include "tests/support/Harness.h"

using namespace engine;

namespace {

class HeliTest : public ::testing::Test {
protected:
    void SetUp() override {
        heliObject = SceneObject::Create("Heli");
        // Kept off while it is assembled, so no flight begins before its drops are in the list.
        heliObject->SetActive(false);
        heliObject->AddComponent<Animator>()->AddState("HeliAnimation", 1.0f);
        heli = heliObject->AddComponent<HeliController>();
        for (int d = 0; d < 3; ++d) {
            SceneObject* drop = SceneObject::Create("Drop" + std::to_string(d), heliObject->transform());
            drop->transform()->SetLocalPosition({0, -6, 0});
            // Each drop starts off; activating the helicopter turns on the selected one alone.
            drop->SetActive(false);
            heli->Latters.emplace_back(drop);
        }
    }
    void Show(Vector3 at) {
        // Position first: activation starts the flight from wherever the object then stands.
        heliObject->transform()->SetPosition(at);
        heliObject->SetActive(true);
    }

    engine::testing::Harness h;
    SceneObject* heliObject = nullptr;
    HeliController* heli = nullptr;
};

TEST_F(HeliTest, ReleasesItsDropAfterThreeAndAHalfSecondsAndLeavesOneSecondLater) {
    heli->i = 1;
    Show({2.5f, 7, 100});
    SceneObject* drop = heli->Latters[1].get();
    EXPECT_TRUE(drop->activeSelf());
    EXPECT_FALSE(heli->Latters[0]->activeSelf());
    h.Advance(3.4);
    EXPECT_EQ(drop->transform()->parent(), heliObject->transform());
    // 3.55 seconds into the flight, just past the release. A drop without a parent no longer moves
    // or switches off with the helicopter.
    h.Advance(0.15);
    EXPECT_EQ(drop->transform()->parent(), nullptr);
    const Vector3 released = drop->transform()->position();
    EXPECT_EQ(heliObject->GetComponent<Animator>()->currentStateName(), "HeliAnimation");
    h.Advance(0.9);
    EXPECT_TRUE(heliObject->activeSelf());
    EXPECT_EQ(drop->transform()->position(), released);  // stays where it was let go
    // 4.6 seconds in total, past the helicopter's end at 4.5.
    h.Advance(0.15);
    EXPECT_FALSE(heliObject->activeSelf());
    EXPECT_TRUE(drop->activeSelf());
}

TEST_F(HeliTest, WhilePausedItHoldsStillAndTheDropWaits) {
    Show({0, 7, 0});
    h.Frame();
    const float z0 = heliObject->transform()->position().z;
    Time::SetTimeScale(0.0f);
    // These frames add no game time, so the release must not come due however many are run.
    for (int f = 0; f < 200; ++f) h.Frame();
    EXPECT_EQ(heliObject->transform()->position().z, z0);
    EXPECT_EQ(heli->Latters[0]->transform()->parent(), heliObject->transform());
    Time::SetTimeScale(1.0f);
    // Only one frame of flight came before the pause, so 3.6 more seconds pass the release time.
    h.Advance(3.6);
    EXPECT_EQ(heli->Latters[0]->transform()->parent(), nullptr);
}

TEST_F(HeliTest, EachFlightCarriesTheCurrentDrop) {
    Show({0, 7, 0});
    // Longer than the 4.5 seconds of a flight, so the helicopter is off and can be shown again.
    h.Advance(5);
    ASSERT_FALSE(heliObject->activeSelf());
    heli->i = 2;
    Show({0, 7, 0});
    // No frame has run since Show, so the drop is turned on by the activation itself.
    EXPECT_TRUE(heli->Latters[2]->activeSelf());
    EXPECT_EQ(heli->Latters[2]->transform()->parent(), heliObject->transform());
    h.Advance(3.6);
    EXPECT_EQ(heli->Latters[2]->transform()->parent(), nullptr);
    EXPECT_FALSE(heli->Latters[1]->activeSelf());
}

TEST(HeliFanTest, RotorTurnsTenDegreesAboutItsOwnZPerSixtiethOfASecond) {
    engine::testing::Harness h;
    auto* fan = SceneObject::Create("Rotor")->AddComponent<HeliFan>();
    for (int f = 0; f < 4; ++f) h.Frame(1.0 / 60);
    // Four frames of 10 degrees each.
    const Quaternion expected = Quaternion::Euler(0, 0, 40);
    EXPECT_NEAR(Quaternion::Angle(fan->transform()->rotation(), expected), 0.0f, 1e-2f);
}

// The parameter is the frame length in seconds.
class FlyingCoinTest : public ::testing::TestWithParam<double> {
protected:
    engine::testing::Harness h;
};

// A unit per sixtieth of a second: 30 units in half a second, at any frame rate.
TEST_P(FlyingCoinTest, ReachesAPlayerThirtyUnitsAwayInHalfASecond) {
    SceneObject* player = SceneObject::Create("Player");
    player->tag = "Player";
    player->transform()->SetPosition({0, 0, 0});
    SceneObject* coinObject = SceneObject::Create("Coin");
    // Off until the target and the start position are set, because activation is what sets the
    // coin moving.
    coinObject->SetActive(false);
    auto* coin = coinObject->AddComponent<CoinsMovement>();
    coin->myPlayer = player;
    coinObject->transform()->SetPosition({18, 0, 24});  // 30 away
    coinObject->SetActive(true);
    EXPECT_TRUE(coin->canMove);
    // 60, 15 or 2 frames for the three lengths. Rounding guards against a quotient that falls just
    // short of a whole number.
    const int frames = static_cast<int>(std::lround(0.5 / GetParam()));
    // The distance covered in one frame: 0.5, 2 or 15 units. After all frames but one, exactly
    // this much is left.
    const float lastStep = static_cast<float>(60.0 * GetParam());
    for (int f = 0; f < frames - 1; ++f) h.Frame(GetParam());
    EXPECT_NEAR(coinObject->transform()->position().magnitude(), lastStep, 1e-3f);
    h.Frame(GetParam());
    // The last step ends on the player and does not overshoot.
    EXPECT_LT(coinObject->transform()->position().magnitude(), 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(FrameLengths, FlyingCoinTest, ::testing::Values(1.0 / 120, 1.0 / 30, 0.25));

TEST(FlyingCoinContactTest, TouchingThePlayerStopsAndHidesTheCoin) {
    engine::testing::Harness h;
    SceneObject* player = SceneObject::Create("Player");
    SceneObject* coinObject = SceneObject::Create("Coin");
    auto* coin = coinObject->AddComponent<CoinsMovement>();
    coin->myPlayer = player;
    SceneObject* other = SceneObject::Create("Other");
    auto* otherCollider = other->AddComponent<SphereCollider>();
    coin->OnTriggerEnter(*otherCollider);
    EXPECT_TRUE(coinObject->activeSelf());
    // The tag decides: the first contact came from an untagged object and left the coin alone.
    player->tag = "Player";
    auto* playerCollider = player->AddComponent<SphereCollider>();
    coin->OnTriggerEnter(*playerCollider);
    EXPECT_FALSE(coin->canMove);
    EXPECT_FALSE(coinObject->activeSelf());
}

TEST(DestroyBravoTest, RewardIsGoneOneSecondAfterItAppears) {
    engine::testing::Harness h;
    SceneObject* reward = SceneObject::Create("Bravo");
    reward->SetActive(false);
    reward->AddComponent<DestroyBravo>();
    // Turns false once the object is destroyed, so it can be asked after the reward is gone.
    Ref<SceneObject> ref(reward);
    // Time spent inactive does not count towards the one second.
    h.Advance(3);
    EXPECT_TRUE(ref);
    reward->SetActive(true);
    h.Advance(0.9);
    EXPECT_TRUE(ref);
    h.Advance(0.2);
    EXPECT_FALSE(ref);
}

}  // namespace

/*
 * Two kinds of trigger box are tried against kinematic boxes that the tests place by hand: a
 * district that keeps its route objects active while a box tagged Player is inside, and a coin
 * that pays 10 cash. The fixtures build the trigger, the tests add a Mover and advance the
 * harness, and results are read after that because the triggers act during the physics steps. The
 * coin tests also need the GamePlay scene, whose level controller owns the notice and hides it
 * again.
 */
#include <gtest/gtest.h>

#include "game/career/CoinPick.h"
#include "game/career/GameManager.h"
#include "game/career/TrafficChecker.h"
#include "game/shell/MenuManager.h"
#include "platform/engine.h"
#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/Rigidbody.h"
#include "tests/support/CareerRig.h"
#include "tests/support/Harness.h"

using namespace engine;

namespace {

// A kinematic box that the test moves by hand, tagged as the scene needs.
SceneObject* Mover(const std::string& tag, Vector3 at) {
    SceneObject* o = SceneObject::Create("Mover");
    o->tag = tag;
    o->transform()->SetPosition(at);
    o->AddComponent<BoxCollider>()->SetSize({2, 1, 4});
    auto* body = o->AddComponent<Rigidbody>();
    body->isKinematic = true;
    body->useGravity = false;
    return o;
}

SceneObject* TriggerBox(const std::string& name, Vector3 at, Vector3 size) {
    SceneObject* o = SceneObject::Create(name);
    o->transform()->SetPosition(at);
    auto* box = o->AddComponent<BoxCollider>();
    box->SetSize(size);
    box->SetIsTrigger(true);
    return o;
}

class TrafficCheckerTest : public ::testing::Test {
protected:
    engine::testing::Harness h;
    TrafficChecker* checker = nullptr;
    SceneObject* routeA = nullptr;
    SceneObject* routeB = nullptr;

    void SetUp() override {
        routeA = SceneObject::Create("RouteA");
        routeB = SceneObject::Create("RouteB");
        // Both routes start switched off, so one found active later was switched on by the
        // checker.
        routeA->SetActive(false);
        routeB->SetActive(false);
        checker = TriggerBox("District", {0, 0, 0}, {20, 6, 20})->AddComponent<TrafficChecker>();
        checker->paths = {routeA, routeB};
    }
};

TEST_F(TrafficCheckerTest, RoutesAreLiveOnlyWhileThePlayerIsInside) {
    // 50 units along z lies well outside the 20 unit deep district, so the first steps must leave
    // the routes off.
    SceneObject* car = Mover("Player", {0, 0, 50});
    h.Advance(0.1);
    EXPECT_FALSE(routeA->activeSelf());

    car->transform()->SetPosition({0, 0, 0});
    h.Advance(0.1);
    EXPECT_TRUE(routeA->activeSelf());
    EXPECT_TRUE(routeB->activeSelf());

    // Something switched a route off while the player is inside: the next step brings it back.
    routeB->SetActive(false);
    h.Advance(0.05);
    EXPECT_TRUE(routeB->activeSelf());

    car->transform()->SetPosition({0, 0, 50});
    h.Advance(0.1);
    EXPECT_FALSE(routeA->activeSelf());
    EXPECT_FALSE(routeB->activeSelf());
}

TEST_F(TrafficCheckerTest, OtherObjectsDoNotWakeTheRoutes) {
    // The box stands in the middle of the district, so the overlap is certain and the missing
    // Player tag alone keeps the routes off.
    Mover("Untagged", {0, 0, 0});
    h.Advance(0.2);
    EXPECT_FALSE(routeA->activeSelf());
    EXPECT_FALSE(routeB->activeSelf());
}

// ---------------------------------------------------------------- career coin

class CoinPickTest : public ::testing::Test {
protected:
    engine::testing::Harness h;
    GameManager* gm = nullptr;
    CoinPick* coin = nullptr;
    SceneObject* notice = nullptr;

    void SetUp() override {
        career_test::InstallScenes(h);
        // The level index has to be set before the scene loads, and one frame has to run before
        // the controller's instance is read.
        MenuManager::checklevel = 0;
        h.LoadScene("GamePlay");
        h.Frame(0.02);
        gm = GameManager::instance.get();
        notice = gm->coinimg.get();
        coin = TriggerBox("Coin", {0, 1, 40}, {2, 2, 2})->AddComponent<CoinPick>();
        auto* sound = SceneObject::Create("CoinSound")->AddComponent<AudioSource>();
        sound->playOnAwake = false;
        sound->clip = AudioClip::Tone("Coin", 900, 0.3f);
        coin->coinsound = sound;
        // The coin shows the same object that the controller hides, which lets one test follow the
        // notice from pickup to its disappearance.
        coin->coinsimg = notice;
        Settings::SetInt("Cash", 40);
    }
};

TEST_F(CoinPickTest, ThePlayersVehiclePicksTheCoinForTenCash) {
    Mover("Player", {0, 1, 40});
    h.Advance(0.1, 0.02);
    EXPECT_EQ(Settings::GetInt("Cash"), 50);
    EXPECT_FALSE(coin->gameObject()->activeSelf());
    EXPECT_TRUE(notice->activeSelf());
    EXPECT_TRUE(coin->coinsound->isPlaying());
    h.Advance(2.1);
    EXPECT_FALSE(notice->activeSelf());  // hidden by the level controller
}

TEST_F(CoinPickTest, OtherObjectsLeaveTheCoinInPlace) {
    Mover("Untagged", {0, 1, 40});
    h.Advance(0.1, 0.02);
    EXPECT_EQ(Settings::GetInt("Cash"), 40);
    EXPECT_TRUE(coin->gameObject()->activeSelf());
    EXPECT_FALSE(notice->activeSelf());
}

// Both boxes overlap the coin from the first step on, so switching the coin off may come too late
// to keep the second one out. The balance must go from 40 to 50, not to 60.
TEST_F(CoinPickTest, TwoPlayerCollidersArrivingTogetherPayOnce) {
    Mover("Player", {0, 1, 40});
    Mover("Player", {0.5f, 1, 40});
    h.Advance(0.1, 0.02);
    EXPECT_EQ(Settings::GetInt("Cash"), 50);
}

}  // namespace

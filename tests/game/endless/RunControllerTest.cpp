/*
 * Runs the endless mode's game controller in a loaded scene and checks fuel, boost, cash, the
 * helicopter call, pausing and leaving the run. Bars drain per physics step, so most tests set a
 * fill level and count steps until it is used up. Calls that load a scene take effect with the
 * next frame and replace the objects the rig points to, so a test has to call EndlessRig::Find
 * before it uses the rig again. Saved cash lives in Settings and survives such a reload.
 */
#include <gtest/gtest.h>

#include "game/endless/normalTrafficCarController.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "services/ads/AdsController.h"
#include "tests/support/EndlessRig.h"

using namespace engine;
using endless_test::EndlessRig;

namespace {

class RunControllerTest : public ::testing::Test {
protected:
    void SetUp() override { rig = EndlessRig::Load(h); }
    // Counts physics steps, the unit in which fuel and boost are used up.
    void Steps(int n) { EndlessRig::Steps(h, n); }
    myGameController& gm() { return *rig.gm; }

    engine::testing::Harness h;
    // Points into the current scene, so it is out of date after a reload until it is found again.
    EndlessRig rig;
};

TEST_F(RunControllerTest, AFullTankLastsTwoThousandPhysicsSteps) {
    rig.fuel->SetFillAmount(1.0f);
    // Each step burns 1/2000, or 0.0005, so about one step's worth is left here.
    Steps(1999);
    EXPECT_GT(rig.fuel->fillAmount(), 0.0f);
    EXPECT_TRUE(rig.runner->canMove);
    EXPECT_FALSE(gm().FailPanl->activeSelf());
    Steps(1);
    EXPECT_FALSE(rig.runner->canMove);
    EXPECT_TRUE(gm().FailPanl->activeSelf());
    // The runner stands still from then on.
    const float z = rig.runner->transform()->position().z;
    Steps(20);
    EXPECT_NEAR(rig.runner->transform()->position().z, z, 0.01f);
}

TEST_F(RunControllerTest, FreeResumeRefillsOnceThenTheRunFails) {
    gm().BravoGift();
    EXPECT_TRUE(gm().Heart->activeSelf());
    EXPECT_TRUE(gm().Text1->activeSelf());
    // Two steps' worth of fuel: the second step empties the tank and triggers the refill.
    rig.fuel->SetFillAmount(0.001f);
    Steps(2);
    EXPECT_EQ(rig.fuel->fillAmount(), 1.0f);
    EXPECT_FALSE(gm().freeResume);
    EXPECT_TRUE(gm().Text2->activeSelf());
    EXPECT_FALSE(gm().Heart->activeSelf());
    EXPECT_TRUE(rig.runner->canMove);
    EXPECT_FALSE(gm().FailPanl->activeSelf());

    // The same emptying again, now with the free resume spent, so the run ends.
    rig.fuel->SetFillAmount(0.001f);
    Steps(2);
    EXPECT_FALSE(rig.runner->canMove);
    EXPECT_TRUE(gm().FailPanl->activeSelf());
}

// The fill level when boost is requested and whether it may start.
struct BoostCase {
    float level;
    bool boosts;
};

class RunControllerBoostTest : public RunControllerTest, public ::testing::WithParamInterface<BoostCase> {};

TEST_P(RunControllerBoostTest, BoostNeedsATenthInTheBar) {
    const BoostCase c = GetParam();
    rig.boost->SetFillAmount(c.level);
    gm().TurnOnBoost();
    EXPECT_EQ(gm().useBoost, c.boosts);
    EXPECT_EQ(rig.runner->doubleSpeed, c.boosts);
    if (!c.boosts) {
        // A refused boost must not drain the bar either.
        Steps(5);
        EXPECT_FLOAT_EQ(rig.boost->fillAmount(), c.level);
        return;
    }
    // 0.005 per step: a tenth lasts twenty steps.
    Steps(19);
    // 0.1 / 0.005 = 20, so boost is still on after step 19 and off after step 20.
    EXPECT_TRUE(rig.runner->doubleSpeed);
    Steps(1);
    EXPECT_FALSE(rig.runner->doubleSpeed);
    EXPECT_FALSE(gm().useBoost);
    EXPECT_EQ(rig.boost->fillAmount(), 0.0f);
}

// 0.1 is the limit itself and is enough; 0.09 is just short of it.
INSTANTIATE_TEST_SUITE_P(Levels, RunControllerBoostTest,
                         ::testing::Values(BoostCase{0.09f, false}, BoostCase{0.1f, true},
                                           BoostCase{0.0f, false}));

TEST_F(RunControllerTest, PickupsWhileBoostingExtendTheBoost) {
    rig.boost->SetFillAmount(0.1f);
    gm().TurnOnBoost();
    Steps(15);
    // Fifteen steps used 0.075 and left 0.025. The pickup makes that 0.225, good for 45 steps,
    // whereas without it boost would end after 5 more.
    gm().AddBoost(0.2f);
    Steps(20);
    EXPECT_TRUE(rig.runner->doubleSpeed);
}

TEST_F(RunControllerTest, BarsStayWithinZeroAndOne) {
    rig.boost->SetFillAmount(1.0f);
    gm().AddBoost(0.2f);
    EXPECT_EQ(rig.boost->fillAmount(), 1.0f);
    rig.fuel->SetFillAmount(0.3f);
    gm().reFillTank();
    EXPECT_EQ(rig.fuel->fillAmount(), 1.0f);
}

TEST_F(RunControllerTest, EachCoinAddsTenToTheSavedCashWhichOutlivesTheRun) {
    // Two coins add 20 to this, giving 145.
    Settings::SetInt("Cash", 125);
    gm().pickCoin();
    gm().pickCoin();
    EXPECT_EQ(Settings::GetInt("Cash"), 145);
    EXPECT_EQ(gm().cash->text, "145");

    gm().youFail();
    h.Frame();
    // The frame above loaded the scene again, so the rig is looked up anew. The fresh label must
    // show the saved cash.
    rig = EndlessRig::Find();
    ASSERT_NE(rig.tm, nullptr);
    EXPECT_EQ(Settings::GetInt("Cash"), 145);
    EXPECT_EQ(rig.tm->cash->text, "145");

    rig.gm->HomeButt();
    h.Frame();
    EXPECT_EQ(Settings::GetInt("Cash"), 145);
}

struct HeliCase {
    float runnerX;
    float heliX;
};

class RunControllerHeliTest : public RunControllerTest, public ::testing::WithParamInterface<HeliCase> {};

TEST_P(RunControllerHeliTest, HelicopterComesOneLaneBesideSevenUpFiveAhead) {
    const HeliCase c = GetParam();
    Transform* t = rig.runner->transform();
    t->SetPosition({c.runnerX, 0.5f, 300.0f});
    // Starting a flight clears canFly at once, so a second call for a helicopter can be held back.
    gm().flyHeli();
    EXPECT_FALSE(gm().canFly);
    SceneObject* heli = gm().Heli.get();
    EXPECT_TRUE(heli->activeSelf());
    const Vector3 p = heli->transform()->position();
    EXPECT_NEAR(p.x, c.heliX, 1e-5f);
    EXPECT_EQ(p.y, 7.0f);
    EXPECT_EQ(p.z, 305.0f);
}

INSTANTIATE_TEST_SUITE_P(RunnerLanes, RunControllerHeliTest,
                         ::testing::Values(HeliCase{2.5f, 0.0f}, HeliCase{2.4f, 4.9f}, HeliCase{5.0f, 2.5f},
                                           HeliCase{0.0f, 2.5f}, HeliCase{-5.0f, -2.5f}));

TEST_F(RunControllerTest, PauseStopsTheRunAndTheTraffic) {
    // Gives the traffic time to appear before a car is looked up.
    h.Advance(0.5);
    auto* car = FindObjectOfType<normalTrafficCarController>();
    ASSERT_NE(car, nullptr);
    gm().PauseButt();
    EXPECT_TRUE(gm().PausePan->activeSelf());
    EXPECT_EQ(Time::timeScale(), 0.0f);
    const float runnerZ = rig.runner->transform()->position().z;
    const float fuel = rig.fuel->fillAmount();
    const float carZ = car->transform()->position().z;
    for (int k = 0; k < 10; ++k) h.Frame();
    // Compared exactly: a paused frame must not move anything even slightly.
    EXPECT_EQ(rig.runner->transform()->position().z, runnerZ);
    EXPECT_EQ(rig.fuel->fillAmount(), fuel);
    EXPECT_EQ(car->transform()->position().z, carZ);

    gm().ResumeButt();
    EXPECT_FALSE(gm().PausePan->activeSelf());
    EXPECT_EQ(Time::timeScale(), 1.0f);
    Steps(1);
    EXPECT_GT(rig.runner->transform()->position().z, runnerZ);
}

TEST_F(RunControllerTest, HomeWhilePausedRestoresTheClockAndLoadsTheMenu) {
    gm().PauseButt();
    // Checked beforehand, so that finding the controller later proves HomeButt made the request.
    ASSERT_EQ(FindObjectOfType<Tarnwick::Ads::AdsController>(), nullptr);
    gm().HomeButt();
    EXPECT_EQ(Time::timeScale(), 1.0f);
    // The interstitial request reached the ads controller, which its first use creates.
    EXPECT_NE(FindObjectOfType<Tarnwick::Ads::AdsController>(), nullptr);
    h.Frame();
    ASSERT_NE(SceneManager::GetActiveScene(), nullptr);
    EXPECT_EQ(SceneManager::GetActiveScene()->buildIndex, 1);
    EXPECT_EQ(FindObjectOfType<myGameController>(), nullptr);
}

TEST_F(RunControllerTest, RetryRestartsTheRunFromTheSceneValues) {
    // Clears canFly, one of the values the reload has to bring back.
    gm().flyHeli();
    // Exactly one step's worth of fuel.
    rig.fuel->SetFillAmount(0.0005f);
    Steps(1);
    ASSERT_FALSE(rig.runner->canMove);
    gm().PauseButt();  // a run left paused still starts running
    gm().youFail();
    h.Frame();
    rig = EndlessRig::Find();
    ASSERT_NE(rig.gm, nullptr);
    EXPECT_EQ(SceneManager::GetActiveScene()->name, "Rig");
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_TRUE(rig.gm->canFly);
    EXPECT_FALSE(rig.gm->freeResume);
    EXPECT_TRUE(rig.runner->canMove);
    EXPECT_FALSE(rig.gm->FailPanl->activeSelf());
    // Not compared with 1, because the frame that loads the scene may already have burnt a few
    // steps of 0.0005.
    EXPECT_GT(rig.fuel->fillAmount(), 0.99f);
}

}  // namespace

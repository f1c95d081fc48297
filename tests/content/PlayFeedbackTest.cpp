// The feedback the shipped scenes give a player: particles on pickups, crashes, boosts and
// wheels, the camera shake on a crash and the cash counter's pulse.
#include <gtest/gtest.h>

#include "content/GamePlayScene.h"
#include "content/RozarovEdazoScene.h"
#include "content/career/CareerCity.h"
#include "content/career/CrashFeedback.h"
#include "content/career/CrashSensor.h"
#include "content/career/RickshawFittings.h"
#include "content/common/CounterPulse.h"
#include "game/career/CareerNames.h"
#include "game/career/CoinPick.h"
#include "game/career/GameManager.h"
#include "game/endless/myGameController.h"
#include "game/endless/myPlayerMoves.h"
#include "game/shell/MenuManager.h"
#include "platform/engine.h"
#include "platform/engine/CameraShake.h"
#include "platform/engine/ParticlePool.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/ui/Text.h"
#include "platform/vehicle.h"
#include "tests/content/PlayBuildLists.h"
#include "tests/support/Harness.h"

using namespace engine;

namespace {

// Gives null both when the child is missing and when it has no pool, so callers assert on the
// result.
ParticlePool* PoolNamed(Transform* root, const char* name) {
    Transform* t = root->Find(name);
    return t ? t->gameObject()->GetComponent<ParticlePool>() : nullptr;
}

// Loads the endless scene anew for each test. The raw pointers belong to that scene and stay valid
// only while it is loaded. A failed ASSERT in SetUp keeps the test body from running, so the tests
// use the runner's effects without checking them again.
class EndlessFeedbackTest : public ::testing::Test {
protected:
    void SetUp() override {
        h.SetBuildList(content_test::EndlessBuildList());
        h.LoadScene("Rozarov Edazo");
        h.Frame();
        runner = FindObjectOfType<myPlayerMoves>();
        gm = FindObjectOfType<myGameController>();
        ASSERT_TRUE(runner && gm);
        ASSERT_TRUE(runner->pickupBurst && runner->crashSparks && runner->boostTrail && runner->crashShake);
        dust = PoolNamed(runner->transform(), "WheelDust");
        ASSERT_NE(dust, nullptr);
    }
    engine::testing::Harness h;
    myPlayerMoves* runner = nullptr;
    myGameController* gm = nullptr;
    ParticlePool* dust = nullptr;
};

TEST_F(EndlessFeedbackTest, ACoinThrowsABurstAndPulsesTheCashCounter) {
    auto* pulse = gm->cash->gameObject()->GetComponent<content::CounterPulse>();
    ASSERT_NE(pulse, nullptr);
    EXPECT_EQ(pulse->label.get(), gm->cash.get());
    EXPECT_FALSE(pulse->pulsing());  // the first value shown is no change

    SceneObject* coin = nullptr;
    // Coins are recognised by their tag. The search includes inactive objects, since a coin may be
    // switched off at this moment, which is why the one found is activated before use.
    for (Collider* c : FindObjectsOfType<Collider>(true))
        if (c->gameObject()->CompareTag("Finish")) coin = c->gameObject();
    ASSERT_NE(coin, nullptr);
    coin->SetActive(true);
    // Calling the handler directly leaves no frame between the pickup and the next check, so the
    // live count must equal the full burst before a particle can expire.
    runner->OnTriggerEnter(*coin->GetComponent<Collider>());
    EXPECT_EQ(runner->pickupBurst->live(), myPlayerMoves::kPickupBurst);
    h.Frame();
    EXPECT_TRUE(pulse->pulsing());
    EXPECT_GT(gm->cash->transform()->localScale().x, 1.0f);
    h.Advance(1.0);
    EXPECT_FALSE(pulse->pulsing());
    EXPECT_EQ(runner->pickupBurst->live(), 0);
    EXPECT_FLOAT_EQ(gm->cash->transform()->localScale().x, 1.0f);
}

TEST_F(EndlessFeedbackTest, ACrashThrowsSparksAndShakesTheCamera) {
    // This call stands for the crash: it sets off the sparks and the shake at once, without
    // steering into an obstacle.
    runner->resumeSpeed();
    // The sparks use the whole pool in one burst, so live and pooled must match before the first
    // frame passes.
    EXPECT_EQ(runner->crashSparks->live(), runner->crashSparks->pooled());
    EXPECT_TRUE(runner->crashShake->shaking());
    EXPECT_NE(runner->crashShake->GetComponent<Camera>(), nullptr);
    h.Advance(1.0);
    EXPECT_FALSE(runner->crashShake->shaking());
    EXPECT_EQ(runner->crashSparks->live(), 0);
}

TEST_F(EndlessFeedbackTest, WheelsRaiseDustAndABoostLeavesATrailFromPoolsThatNeverGrow) {
    // The particles are children of their pool, so an unchanged child count at the end shows that
    // none were created during the run.
    const int dustPool = dust->transform()->childCount();
    const int trailPool = runner->boostTrail->transform()->childCount();
    h.Advance(3.0);
    EXPECT_GT(dust->emitted(), 20);
    EXPECT_EQ(runner->boostTrail->emitted(), 0);
    runner->useBoost();
    h.Advance(2.0);
    EXPECT_GT(runner->boostTrail->emitted(), 20);
    runner->TurnOffBoost();
    // The emitted count is a running total, unlike the live count, which falls as particles
    // expire. An equal total 20 seconds later proves that the trail stopped with the boost.
    const int64_t trailed = runner->boostTrail->emitted();
    h.Advance(20.0);
    EXPECT_EQ(runner->boostTrail->emitted(), trailed);
    EXPECT_GT(dust->emitted(), 200);
    EXPECT_EQ(dust->transform()->childCount(), dustPool);
    EXPECT_EQ(runner->boostTrail->transform()->childCount(), trailPool);
    EXPECT_LE(dust->live(), dust->pooled());
}

class CareerFeedbackTest : public ::testing::Test {
protected:
    void SetUp() override {
        h.SetBuildList(content_test::CareerBuildList());
        MenuManager::checklevel = 0;
        h.LoadScene("GamePlay");
        h.Frame();
        gm = GameManager::instance.get();
        ASSERT_TRUE(gm && gm->Rickshaw);
    }
    engine::testing::Harness h;
    GameManager* gm = nullptr;
};

TEST_F(CareerFeedbackTest, EveryCoinSharesOneBurstThatATakenCoinThrows) {
    std::vector<CoinPick*> coins = FindObjectsOfType<CoinPick>(true);
    ASSERT_FALSE(coins.empty());
    ParticlePool* burst = coins[0]->burst.get();
    ASSERT_NE(burst, nullptr);
    // Compares addresses, so coins with separate but identical pools would fail.
    for (CoinPick* c : coins) EXPECT_EQ(c->burst.get(), burst);

    Collider* player = nullptr;
    // The vehicle has several parts with colliders, and the coin has to be handed one that bears
    // the player's tag.
    for (Collider* c : gm->Rickshaw->gameObject()->GetComponentsInChildren<Collider>())
        if (c->CompareTag(CareerNames::kPlayerTag)) player = c;
    ASSERT_NE(player, nullptr);
    CoinPick* coin = nullptr;
    // A coin can be active itself while its level is switched off, so the whole chain of parents
    // is checked to get one from the level in play.
    for (CoinPick* c : coins)
        if (c->gameObject()->activeInHierarchy()) coin = c;
    ASSERT_NE(coin, nullptr);
    coin->OnTriggerEnter(*player);
    // Live and emitted agree only if the burst fired exactly once and nothing had used the shared
    // pool earlier.
    EXPECT_EQ(burst->live(), CoinPick::kBurstParticles);
    EXPECT_EQ(burst->emitted(), CoinPick::kBurstParticles);
}

TEST_F(CareerFeedbackTest, ThePlayersRickshawRaisesDustOnlyWhileItDrives) {
    ParticlePool* dust = PoolNamed(gm->Rickshaw->transform(), content::career::kWheelDustName);
    ASSERT_NE(dust, nullptr);
    h.Advance(2.0);
    EXPECT_EQ(dust->emitted(), 0);  // standing at the start
    auto* pedals = FindObjectOfType<vehicle::PedalControls>();
    ASSERT_NE(pedals, nullptr);
    // Drives through the pedal controls instead of setting a velocity, so the dust has to come
    // from the vehicle really moving off.
    pedals->PressThrottle();
    h.Advance(4.0);
    pedals->ReleaseThrottle();
    EXPECT_GT(dust->emitted(), 5);
}

// Into the south boundary wall, head-on, from just in front of it.
struct Impact {
    // Also becomes part of the test's name, so it may hold only letters, digits and underscores.
    const char* what;
    float speed;  // m/s toward the wall
    bool crash;
};

// Takes the career set-up from its first base and the impact from the second; the scene is loaded
// afresh for each impact, so the crash count starts at 0.
class CareerCrashTest : public CareerFeedbackTest, public ::testing::WithParamInterface<Impact> {};

TEST_P(CareerCrashTest, HittingAWallHardThrowsSparksAndShakesTheCameraAndANudgeDoesNot) {
    const Impact& impact = GetParam();
    auto* feedback = FindObjectOfType<content::career::CrashFeedback>();
    ASSERT_NE(feedback, nullptr);
    ASSERT_TRUE(feedback->sparks && feedback->shake);
    EXPECT_NE(feedback->shake->GetComponent<Camera>(), nullptr);
    auto* sensor = gm->Rickshaw->GetComponent<content::career::CrashSensor>();
    ASSERT_NE(sensor, nullptr);
    EXPECT_EQ(sensor->feedback.get(), feedback);
    h.Advance(1.0);
    ASSERT_EQ(feedback->crashes(), 0) << "settling onto the road at the start is no crash";

    Transform* car = gm->Rickshaw->transform();
    // The wall lies on the negative z side. If kWall were 100, its face would be at -99, the
    // vehicle would start at -95.5 and would have to get below -97 to count as having arrived.
    const float wallFace = -content::career::CareerCity::kWall + 1.0f;
    // Turned by 180 degrees so that the nose points along negative z, the direction of the
    // velocity set next.
    car->SetPositionAndRotation({0, 0.6f, wallFace + 3.5f}, Quaternion::Euler({0, 180, 0}));
    gm->Rickshaw->rigidbody()->SetVelocity({0, 0, -impact.speed});
    bool shook = false;
    for (int i = 0; i < 45; ++i) {
        h.Frame();
        // Latched over the frames, because a shake may already be over when the loop ends.
        shook = shook || feedback->shake->shaking();
    }
    // Matters most for the nudge: without it, a vehicle that stopped short would pass as a
    // harmless touch.
    EXPECT_LT(car->position().z, wallFace + 2.0f) << "the vehicle never reached the wall";
    // A hard hit must count once, even though the vehicle may stay in contact with the wall for
    // many frames.
    EXPECT_EQ(feedback->crashes(), impact.crash ? 1 : 0);
    EXPECT_EQ(shook, impact.crash);
    EXPECT_EQ(feedback->sparks->emitted() > 0, impact.crash);
    h.Advance(2.0);
    EXPECT_FALSE(feedback->shake->shaking());
    EXPECT_EQ(feedback->sparks->live(), 0);
}

// The last argument names each case after its label, giving test names that end in /Hard and
// /Nudge instead of /0 and /1.
INSTANTIATE_TEST_SUITE_P(Impacts, CareerCrashTest,
                         ::testing::Values(Impact{"Hard", 14.0f, true}, Impact{"Nudge", 2.0f, false}),
                         [](const auto& info) { return std::string(info.param.what); });

}  // namespace

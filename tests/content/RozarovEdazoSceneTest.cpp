#include <gtest/gtest.h>

#include "content/RozarovEdazoScene.h"
#include "game/endless/HeliController.h"
#include "game/endless/PickupSpark.h"
#include "game/endless/myGameController.h"
#include "game/endless/myPlayerMoves.h"
#include "game/endless/myTrafficManager.h"
#include "game/endless/normalTrafficCarController.h"
#include "platform/engine.h"
#include "platform/engine/Camera.h"
#include "platform/engine/animation/Animator.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/testing.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"

using namespace engine;

namespace {

class RozarovEdazoSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        h.SetBuildList({{"Start", [](Scene&) {}}, {"Menu", [](Scene&) {}}, {"Rozarov Edazo", content::BuildRozarovEdazo}});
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

TEST_F(RozarovEdazoSceneTest, EveryReferenceTheComponentsNeedIsSet) {
    ASSERT_NE(runner, nullptr);
    ASSERT_NE(gm, nullptr);
    ASSERT_NE(tm, nullptr);
    EXPECT_TRUE(runner->gameObject()->CompareTag("Player"));
    EXPECT_TRUE(runner->CrashImage && runner->Destroyer && runner->jumpButton && runner->BoostButton && runner->spark);
    EXPECT_TRUE(runner->coinSound && runner->fuelSound && runner->crashSound);
    EXPECT_TRUE(runner->HC && runner->TM && runner->GM && runner->rb && runner->myAnimation && runner->AD);
    EXPECT_GE(runner->Bravo.size(), 5u);
    for (auto& b : runner->Bravo) EXPECT_TRUE(b);
    ASSERT_EQ(runner->myRoad.size(), 1u);
    EXPECT_EQ(runner->myRoad[0]->name, "RoadPatch2");
    for (const char* state : {"MoveRight", "MoveLeft", "FlashJump", "SlowingDown"})
        EXPECT_TRUE(runner->myAnimation->HasState(state)) << state;

    EXPECT_TRUE(gm->Fuel && gm->Boost && gm->cash && gm->FailPanl && gm->Heli && gm->PausePan && gm->Heart &&
                gm->Text1 && gm->Text2 && gm->myPlayer);
    EXPECT_EQ(tm->spawnerPoint.size(), 5u);
    EXPECT_GE(tm->normalCars.size(), 4u);
    EXPECT_EQ(tm->coins.size(), 5u);
    EXPECT_EQ(tm->pickableCoins.size(), 9u);
    for (size_t c = 1; c < tm->pickableCoins.size(); ++c) EXPECT_TRUE(tm->pickableCoins[c]->CompareTag("Finish"));
    EXPECT_TRUE(tm->FuelCan && tm->rampTruck && tm->Battery && tm->cash);
    auto* heli = runner->HC.get();
    EXPECT_GE(static_cast<HeliController*>(heli)->Latters.size(), 5u);
    EXPECT_NE(FindObjectOfType<Camera>(), nullptr);
    EXPECT_NE(FindObjectOfType<Light>(), nullptr);
}

TEST_F(RozarovEdazoSceneTest, SpawnPointsKeepTheirLanesAheadOfTheRunnerAndTheCameraFollows) {
    h.Advance(2.0);
    const Vector3 r = runner->transform()->position();
    EXPECT_GT(r.z, 10.0f + 2.0f * 50 * 0.8f * 0.9f);
    for (int s = 0; s < 5; ++s) {
        const Vector3 p = tm->spawnerPoint[s]->position();
        EXPECT_FLOAT_EQ(p.x, 2.5f * (s - 2));
        EXPECT_NEAR(p.z - r.z, 120.0f, 1e-2f);
    }
    Camera* camera = FindObjectOfType<Camera>();
    EXPECT_NEAR(r.z - camera->transform()->position().z, 9.0f, 1e-2f);
}

TEST_F(RozarovEdazoSceneTest, ScreenControlsAreBoundToTheRun) {
    auto* jump = runner->jumpButton.get();
    Button* left = nullptr;
    Button* pause = nullptr;
    for (Button* b : FindObjectsOfType<Button>()) {
        if (b->name() == "Left") left = b;
        if (b->name() == "Pause") pause = b;
    }
    ASSERT_NE(left, nullptr);
    left->onClick.Invoke();
    EXPECT_EQ(runner->HorizontalConter, -1);
    jump->onClick.Invoke();
    EXPECT_FALSE(jump->interactable);
    ASSERT_NE(pause, nullptr);
    pause->onClick.Invoke();
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_TRUE(gm->PausePan->activeSelf());
}

TEST_F(RozarovEdazoSceneTest, NoticesHideThemselvesAfterTwoSeconds) {
    gm->BravoGift();
    EXPECT_TRUE(gm->Text1->activeSelf());
    h.Advance(1.9);
    EXPECT_TRUE(gm->Text1->activeSelf());
    h.Advance(0.2);
    EXPECT_FALSE(gm->Text1->activeSelf());
    EXPECT_TRUE(gm->Heart->activeSelf());
}

TEST_F(RozarovEdazoSceneTest, TheEndOfTheRampJumpSwitchesTheDestroyerOn) {
    runner->myAnimation->Play("FlashJump");
    h.Advance(1.0);
    EXPECT_FALSE(runner->DestroyNow);
    h.Advance(0.3);
    EXPECT_TRUE(runner->DestroyNow);
    EXPECT_TRUE(runner->Destroyer->activeSelf());
}

}  // namespace

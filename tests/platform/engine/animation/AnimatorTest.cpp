/*
 * Checks how an Animator moves through named states over time: when the end callback fires, what
 * restarts a state, and how speed, time scale and the enabled flag act on the clock. The fixture
 * sets up a looping 1 s state and a 0.5 s state that plays once, then runs a frame before each
 * test body. Tests call Play, step time through the harness and compare the results.
 */
#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/engine/animation/Animator.h"
#include "tests/support/Harness.h"

using namespace engine;

namespace {

class Rider : public Behaviour {
public:
    int seated = 0;
    void Sit() { ++seated; }
};

class AnimatorTest : public ::testing::Test {
protected:
    engine::testing::Harness h;
    SceneObject* object = SceneObject::Create("passenger");
    Animator* anim = object->AddComponent<Animator>();
    int ends = 0;
    void SetUp() override {
        anim->AddState("Walk", 1.0f, true);
        anim->AddState("EnterRickshawL", 0.5f).onEnd = [this] { ++ends; };
        h.Frame();  // Start
    }
};

TEST_F(AnimatorTest, EndEventFiresOncePerPlayWhenTheLengthIsReached) {
    anim->Play("EnterRickshawL");
    h.Advance(0.4, 0.1);
    EXPECT_EQ(ends, 0);
    EXPECT_NEAR(anim->normalizedTime(), 0.8f, 1e-4f);
    h.Advance(0.2, 0.1);
    EXPECT_EQ(ends, 1);
    h.Advance(2.0, 0.1);
    EXPECT_EQ(ends, 1);
    EXPECT_FLOAT_EQ(anim->normalizedTime(), 1.0f);  // holds at its end
    EXPECT_EQ(anim->currentStateName(), "EnterRickshawL");

    anim->Play("EnterRickshawL");  // already in it (finished): keeps its place
    h.Advance(1.0, 0.1);
    EXPECT_EQ(ends, 1);
    anim->Play("EnterRickshawL", 0.0f);  // an explicit time restarts
    h.Advance(0.6, 0.1);
    EXPECT_EQ(ends, 2);
}

TEST_F(AnimatorTest, PlayingTheCurrentStateEveryStepDoesNotRestartIt) {
    int loops = 0;
    anim->FindState("Walk")->onEnd = [&] { ++loops; };
    for (int i = 0; i < 45; ++i) {  // 1.5 s: Play every frame, as a walking passenger does
        anim->Play("Walk");
        h.Frame(1.0 / 30.0);
    }
    EXPECT_EQ(anim->playCount(), 1);
    EXPECT_EQ(loops, 1);  // once per play, though it loops
    // 45 frames of 1/30 s make 1.5 s of a 1 s state. Whole loops count towards normalizedTime, so
    // it reads 1.5; a restart on each Play would leave it near 0.
    EXPECT_NEAR(anim->normalizedTime(), 1.5f, 1e-3f);
}

TEST_F(AnimatorTest, DisabledAnimatorHoldsAndTimeScaleZeroStopsIt) {
    anim->Play("EnterRickshawL");
    anim->SetEnabled(false);
    h.Advance(1.0, 0.1);
    EXPECT_EQ(ends, 0);
    EXPECT_FLOAT_EQ(anim->normalizedTime(), 0.0f);
    anim->SetEnabled(true);
    Time::SetTimeScale(0);
    h.Advance(1.0, 0.1);
    EXPECT_EQ(ends, 0);
    anim->unscaledTime = true;  // menus that animate while paused
    h.Advance(0.6, 0.1);
    EXPECT_EQ(ends, 1);
}

TEST_F(AnimatorTest, SpeedScalesAndUnknownStatesWarn) {
    anim->speed = 2.0f;
    anim->Play("EnterRickshawL");
    // At speed 2, 0.3 s of frames plays 0.6 s of the state, past its 0.5 s length.
    h.Advance(0.3, 0.1);
    EXPECT_EQ(ends, 1);
    anim->Play("Fly");
    EXPECT_TRUE(h.HasLog("State could not be found", LogLevel::Warning));
    EXPECT_EQ(anim->currentStateName(), "EnterRickshawL");
}

TEST_F(AnimatorTest, EndOperationCallsTheCopysOwnComponent) {
    SceneObject* tmpl = SceneObject::Create("tmpl");
    auto* rider = tmpl->AddComponent<Rider>();
    auto* a = tmpl->AddComponent<Animator>();
    // Names a member function instead of capturing one object, so the copy's Animator calls the
    // Rider beside it and the template's counter stays 0.
    a->AddState("Sit", 0.2f).CallOnEnd(&Rider::Sit);
    SceneObject* copy = Instantiate(*tmpl);
    h.Frame();
    copy->GetComponent<Animator>()->Play("Sit");
    h.Advance(0.3, 0.1);
    EXPECT_EQ(copy->GetComponent<Rider>()->seated, 1);
    EXPECT_EQ(rider->seated, 0);
}

TEST_F(AnimatorTest, SamplerSeesNormalizedTime) {
    std::vector<float> seen;
    anim->FindState("Walk")->sample = [&](Animator&, float t) { seen.push_back(t); };
    anim->Play("Walk");
    // Five steps of 0.25 s sample 0.25, 0.5, 0.75, 0 and 0.25: the first sample comes after a
    // step, and the sampler's time wraps where normalizedTime() runs on.
    h.Advance(1.25, 0.25);
    ASSERT_EQ(seen.size(), 5u);
    EXPECT_NEAR(seen[3], 0.0f, 1e-4f);  // wrapped at 1.0
    EXPECT_NEAR(seen[4], 0.25f, 1e-4f);
}

}  // namespace

/*
 * Drives the engine's game, unscaled and real-time clocks through a Harness whose frames have
 * chosen lengths, so simulated seconds pass without waiting. A small component counts fixed steps,
 * timer calls and routine wake-ups, and the tests compare those counts with the clocks after
 * scaling, pausing, disabling or destroying.
 */
#include <gtest/gtest.h>

#include "platform/engine.h"
#include "tests/support/Harness.h"

using namespace engine;

namespace {

class Counter : public Behaviour {
public:
    int fixed = 0, invoked = 0, afterGame = 0, afterReal = 0;
    void FixedUpdate() override { ++fixed; }
    void Ping() { ++invoked; }
    Routine GameWait() {
        co_await WaitForSeconds(1.0f);
        ++afterGame;
    }
    Routine RealWait() {
        co_await WaitForSecondsRealtime(1.0f);
        ++afterReal;
    }
};

TEST(TimeTest, FixedStepsFollowGameTime) {
    engine::testing::Harness h;
    auto* c = SceneObject::Create("c")->AddComponent<Counter>();
    h.Advance(1.0, 0.02);
    EXPECT_NEAR(c->fixed, 50, 1);
    EXPECT_NEAR(Time::time(), 1.0, 1e-4);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f);
}

TEST(TimeTest, LongFrameIsCappedAtMaximumDeltaTime) {
    engine::testing::Harness h;
    h.Frame(5.0);
    // The 5 s frame is cut to a third of a second for game code, while the real-time clock below
    // keeps all 5 s.
    EXPECT_NEAR(Time::deltaTime(), 1.0f / 3.0f, 1e-6);
    EXPECT_NEAR(Time::realtimeSinceStartup(), 5.0, 1e-6);
}

// Time scale 0 and an application in the background both stop the game clock only.
TEST(TimeTest, ZeroTimeScaleAndBackgroundFreezeGameClockOnly) {
    struct Way {
        const char* name;
        void (*hold)(bool);
    };
    const Way ways[] = {{"time scale 0", [](bool on) { Time::SetTimeScale(on ? 0.0f : 1.0f); }},
                        {"application paused", [](bool on) { Application::SetPaused(on); }}};
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        engine::testing::Harness h;
        auto* c = SceneObject::Create("c")->AddComponent<Counter>();
        h.Frame();
        // All three waits (0.5 s, 1 s and 1 s) are shorter than the 3 s hold, so one that stays
        // pending shows that its clock stood still.
        c->Invoke(&Counter::Ping, 0.5f, "Ping");
        c->StartCoroutine(c->GameWait());
        c->StartCoroutine(c->RealWait());
        int fixedBefore = c->fixed;
        way.hold(true);
        h.Advance(3.0);
        EXPECT_EQ(c->fixed, fixedBefore);
        EXPECT_EQ(c->invoked, 0);
        EXPECT_EQ(c->afterGame, 0);
        EXPECT_EQ(c->afterReal, 1);
        EXPECT_GT(Time::unscaledTime(), 3.0f);
        // Pausing must leave the scale at 1. Comparing function pointers tells which of the two
        // ways is running.
        EXPECT_FLOAT_EQ(Time::timeScale(), way.hold == ways[0].hold ? 0.0f : 1.0f)
            << "the game's own scale is kept";
        way.hold(false);
        h.Advance(1.1);
        EXPECT_EQ(c->invoked, 1);
        EXPECT_EQ(c->afterGame, 1);
    }
}

TEST(TimeTest, TinyTimeScaleSlowsWithoutStopping) {
    engine::testing::Harness h;
    Time::SetTimeScale(1e-7f);
    // 10 s at a scale of 1e-7 gives 1e-6 s of game time, inside the bounds below.
    h.Advance(10.0);
    EXPECT_GT(Time::time(), 0.0f);
    EXPECT_LT(Time::time(), 1e-5f);
}

TEST(TimeTest, InvokeSurvivesDisableButNotDestroy) {
    engine::testing::Harness h;
    auto* c = SceneObject::Create("c")->AddComponent<Counter>();
    c->Invoke(&Counter::Ping, 0.2f);
    c->SetEnabled(false);
    h.Advance(0.3);
    EXPECT_EQ(c->invoked, 1);
    c->Invoke(&Counter::Ping, 0.2f);
    // The second timer is still pending here. The counter is not read afterwards, because c may
    // already be gone.
    Destroy(c->gameObject());
    h.Advance(0.5);  // must not touch the destroyed component
    SUCCEED();
}

}  // namespace

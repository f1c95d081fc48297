// The endless mode's moving props: each was tuned as a fixed step per frame at 60 frames per
// second and now covers the same ground per second of game time at any frame rate.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "game/endless/CoinsMovement.h"
#include "game/endless/HeliController.h"
#include "game/endless/myRAmpController.h"
#include "game/endless/normalTrafficCarController.h"
#include "platform/engine.h"
#include "tests/support/Harness.h"

using namespace engine;

namespace {

struct Mover {
    const char* name;
    float perSecond;  // the per-frame amount at 60 frames per second, times 60
    // Puts the mover on its way at the origin (heading +z) and returns it.
    std::function<SceneObject*()> make;
};

const Mover kMovers[] = {
    {"Helicopter", 90.0f,
     [] {
         SceneObject* o = SceneObject::Create("Heli");
         o->AddComponent<HeliController>();
         return o;
     }},
    {"TrafficCar", 30.0f,
     [] {
         SceneObject* o = SceneObject::Create("Car");
         o->AddComponent<normalTrafficCarController>();
         return o;
     }},
    {"RampTruck", 12.0f,
     [] {
         SceneObject* o = SceneObject::Create("Ramp");
         o->AddComponent<myRAmpController>();
         return o;
     }},
    {"FlyingCoin", 60.0f,
     [] {
         // It homes in on a runner far ahead along +z.
         SceneObject* target = SceneObject::Create("Runner");
         target->transform()->SetPosition({0, 0, 1000});
         SceneObject* o = SceneObject::Create("Coin");
         o->SetActive(false);
         o->AddComponent<CoinsMovement>()->myPlayer = target;
         o->SetActive(true);
         return o;
     }},
};

struct StepCase {
    int mover;  // index into kMovers
    int framesPerSecond;
};

class FrameStepTest : public ::testing::TestWithParam<StepCase> {
protected:
    engine::testing::Harness h;
};

TEST_P(FrameStepTest, CoversTheSameGroundPerSecondAtAnyFrameRateAndHoldsWhilePaused) {
    const Mover& m = kMovers[GetParam().mover];
    const double frame = 1.0 / GetParam().framesPerSecond;
    SceneObject* o = m.make();
    h.Frame(frame);  // starts it; its first step is this frame's
    const float z0 = o->transform()->position().z;
    for (int f = 0; f < GetParam().framesPerSecond; ++f) h.Frame(frame);
    EXPECT_NEAR(o->transform()->position().z - z0, m.perSecond, m.perSecond * 1e-3f);

    // On the game clock: a paused game holds it where it is.
    const float z1 = o->transform()->position().z;
    Time::SetTimeScale(0.0f);
    for (int f = 0; f < 30; ++f) h.Frame(frame);
    EXPECT_EQ(o->transform()->position().z, z1);
    Time::SetTimeScale(1.0f);
}

std::vector<StepCase> Cases() {
    std::vector<StepCase> cases;
    for (int m = 0; m < static_cast<int>(std::size(kMovers)); ++m)
        for (int fps : {30, 60, 144}) cases.push_back({m, fps});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(MoversAndRates, FrameStepTest, ::testing::ValuesIn(Cases()), [](const auto& info) {
    return std::string(kMovers[info.param.mover].name) + "At" + std::to_string(info.param.framesPerSecond);
});

}  // namespace

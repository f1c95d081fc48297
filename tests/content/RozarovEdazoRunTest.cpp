// Five minutes of game time of the endless run in fast mode with a scripted player that
// dodges traffic, chases coins, boost pickups and helicopter drops, refuels for a while and
// then lets the tank run dry.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "content/RozarovEdazoScene.h"
#include "game/endless/HeliController.h"
#include "game/endless/myGameController.h"
#include "game/endless/myPlayerMoves.h"
#include "game/endless/myTrafficManager.h"
#include "game/endless/normalTrafficCarController.h"
#include "platform/engine.h"
#include "platform/engine/World.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "tests/content/PlayBuildLists.h"
#include "tests/support/Harness.h"

using namespace engine;

namespace {

constexpr double kFrame = 1.0 / 60.0;  // the fast mode's frame
constexpr float kLane = myPlayerMoves::kLaneWidth;

int LaneOf(float x) {
    return static_cast<int>(std::lround(x / kLane));
}

// Plays the way a careful player would, through the runner's and the controller's public
// operations (the same ones the keys and the screen controls reach).
class ScriptedPlayer {
public:
    ScriptedPlayer(myPlayerMoves& runner, myGameController& gm, myTrafficManager& tm)
        : runner_(runner), gm_(gm), tm_(tm) {}

    bool refuel = true;  // chase fuel cans (otherwise avoid them)

    void Tick() {
        const Vector3 me = runner_.transform()->position();
        // Wait until the runner is close to its lane before deciding again.
        if (std::abs(me.x - kLane * runner_.HorizontalConter) > 0.6f) return;
        float score[5] = {0, 0, 0, 0, 0};
        auto add = [&](Vector3 p, float ahead, float value) {
            const float dz = p.z - me.z;
            const int lane = LaneOf(p.x);
            if (lane < -2 || lane > 2 || dz < -2.0f || dz > ahead) return;
            score[lane + 2] += value;
        };
        for (normalTrafficCarController* car : FindObjectsOfType<normalTrafficCarController>()) {
            const Vector3 p = car->transform()->position();
            const float dz = p.z - me.z;
            if (runner_.doubleSpeed) continue;  // boosting through traffic blows it up
            if (dz > -4.0f && dz < 45.0f) score[std::clamp(LaneOf(p.x), -2, 2) + 2] -= 100.0f - dz;
        }
        for (size_t c = 1; c < tm_.pickableCoins.size(); ++c)
            if (tm_.pickableCoins[c]->activeInHierarchy())
                add(tm_.pickableCoins[c]->transform()->position(), 110, 4);
        if (tm_.Battery->activeSelf()) add(tm_.Battery->transform()->position(), 110, 6);
        if (tm_.FuelCan->activeSelf())
            add(tm_.FuelCan->transform()->position(), 110, refuel ? 30.0f : -60.0f);
        if (tm_.rampTruck->activeSelf()) add(tm_.rampTruck->transform()->position(), 60, -30);
        auto* heli = static_cast<HeliController*>(runner_.HC.get());
        for (auto& drop : heli->Latters)
            if (drop && drop->activeSelf() && !drop->transform()->parent())
                add(drop->transform()->position(), 300, 40);

        int best = runner_.HorizontalConter;
        for (int lane = -2; lane <= 2; ++lane) {
            const float s = score[lane + 2] - 1.5f * std::abs(lane - runner_.HorizontalConter);
            if (s > score[best + 2] - 1.5f * std::abs(best - runner_.HorizontalConter) + 0.01f) best = lane;
        }
        if (best > runner_.HorizontalConter) runner_.ChangeLine("right");
        if (best < runner_.HorizontalConter) runner_.ChangeLine("left");
        if (gm_.Boost->fillAmount() >= 0.5f && !runner_.doubleSpeed) gm_.TurnOnBoost();
    }

private:
    myPlayerMoves& runner_;
    myGameController& gm_;
    myTrafficManager& tm_;
};

class RozarovEdazoRunTest : public ::testing::TestWithParam<uint32_t> {};

TEST_P(RozarovEdazoRunTest, FiveMinutesOfPlay) {
    engine::testing::Harness h(GetParam());
    h.SetBuildList(content_test::EndlessBuildList());
    Settings::SetInt("Cash", 500);
    h.LoadScene("Rozarov Edazo");
    auto* runner = FindObjectOfType<myPlayerMoves>();
    auto* gm = FindObjectOfType<myGameController>();
    auto* tm = FindObjectOfType<myTrafficManager>();
    ASSERT_TRUE(runner && gm && tm);
    EXPECT_FALSE(h.HasLog("Missing reference", LogLevel::Error));  // the scene wires every field
    SceneObject* patches[2] = {nullptr, nullptr};
    for (auto& o : World::Get().objects()) {
        if (o && o->name == "RoadPatch1") patches[0] = o.get();
        if (o && o->name == "RoadPatch2") patches[1] = o.get();
    }
    ASSERT_TRUE(patches[0] && patches[1]);
    ScriptedPlayer player(*runner, *gm, *tm);

    int coinsCollected = 0, bursts = 0, patchMoves = 0, checkpoints = 0, pickupsAhead = 0;
    std::map<const SceneObject*, bool> coinShown, explosionShown;
    float patchZ[2] = {patches[0]->transform()->position().z, patches[1]->transform()->position().z};
    Vector3 fuelAt = tm->FuelCan->transform()->position();
    float lastZ = runner->transform()->position().z;
    float lastZTime = Time::time();
    double endedAt = -1;
    float zAtEnd = 0;

    const int frames = static_cast<int>(300.0 / kFrame);
    for (int f = 0; f < frames; ++f) {
        const double t = f * kFrame;
        player.refuel = Time::time() < 120.0f;  // game time: a full-screen ad holds the run
        player.Tick();
        h.Frame(kFrame);

        const float z = runner->transform()->position().z;
        // Coins picked up by the runner: a row coin that disappears without the row moving.
        for (size_t c = 1; c < tm->pickableCoins.size(); ++c) {
            SceneObject* coin = tm->pickableCoins[c].get();
            const bool shown = coin->activeSelf();
            if (coinShown[coin] && !shown) ++coinsCollected;
            coinShown[coin] = shown;
        }
        // Coin bursts: an explosion starting on a traffic car.
        for (auto& car : tm->totalTraffic) {
            auto* ctl = car->GetComponent<normalTrafficCarController>();
            const bool burning = ctl->Explosion->activeSelf();
            if (burning && !explosionShown[car.get()]) ++bursts;
            explosionShown[car.get()] = burning;
        }
        // The road: a patch moves ahead by two lengths, and the runner is always on one.
        for (int p = 0; p < 2; ++p) {
            const float pz = patches[p]->transform()->position().z;
            if (pz != patchZ[p]) {
                EXPECT_NEAR(pz - patchZ[p], 2 * myPlayerMoves::kRoadPatchLength, 0.5f);
                ++patchMoves;
                patchZ[p] = pz;
            }
        }
        const bool onRoad = (z >= patchZ[0] && z < patchZ[0] + myPlayerMoves::kRoadPatchLength) ||
                            (z >= patchZ[1] && z < patchZ[1] + myPlayerMoves::kRoadPatchLength);
        ASSERT_TRUE(onRoad) << "t=" << t << " z=" << z;
        EXPECT_GT(runner->transform()->position().y, -1.0f) << "t=" << t;
        // Pickups come up ahead of the runner at every checkpoint.
        const Vector3 fuel = tm->FuelCan->transform()->position();
        if (fuel != fuelAt) {
            ++checkpoints;
            if (fuel.z - z > 60.0f) ++pickupsAhead;
            fuelAt = fuel;
        }
        // Traffic: every car the manager counts is on the road; past the second checkpoint the
        // count holds where the density routine left it.
        if (f % 60 == 0) {
            const int onRoadCars = static_cast<int>(FindObjectsOfType<normalTrafficCarController>().size());
            EXPECT_EQ(onRoadCars, tm->trafficConter) << "t=" << t;
            if (t > 30.0) {
                EXPECT_EQ(tm->TrafficDensity, 5);
                EXPECT_EQ(tm->trafficConter, tm->currentDensity) << "t=" << t;
            }
        }
        // The runner keeps moving until the fuel runs out; then it stands still.
        if (runner->canMove) {
            // Over each 5 s of game time (a full-screen ad holds the clock and the runner).
            if (Time::time() - lastZTime >= 5.0f) {
                EXPECT_GT(z - lastZ, 100.0f) << "t=" << t;  // at least 20 units/s over 5 s
                lastZ = z;
                lastZTime = Time::time();
            }
        } else if (endedAt < 0) {
            endedAt = t;
            zAtEnd = z;
        }
    }

    ASSERT_GE(endedAt, 0.0) << "the fuel never ran out";
    EXPECT_GT(endedAt, 120.0);  // refuelling kept it going for two minutes
    EXPECT_EQ(gm->Fuel->fillAmount(), 0.0f);
    EXPECT_TRUE(gm->FailPanl->activeSelf());
    EXPECT_EQ(runner->transform()->position().z, zAtEnd);
    EXPECT_GE(patchMoves, 2);
    EXPECT_GE(checkpoints, 10);
    EXPECT_EQ(pickupsAhead, checkpoints);
    EXPECT_GT(coinsCollected, 0);
    EXPECT_EQ(Settings::GetInt("Cash"), 500 + 10 * coinsCollected + 100 * bursts);
    EXPECT_EQ(gm->cash->text, std::to_string(Settings::GetInt("Cash")));
    std::printf(
        "[ run ] ended at %.1f s, z %.0f, coins %d, bursts %d, drops %d, patches moved %d, checkpoints %d, "
        "pool %zu\n",
        endedAt, zAtEnd, coinsCollected, bursts, static_cast<HeliController*>(runner->HC.get())->i,
        patchMoves, checkpoints, tm->totalTraffic.size());
}

INSTANTIATE_TEST_SUITE_P(Seeds, RozarovEdazoRunTest, ::testing::Values(1u, 7u, 42u));

}  // namespace

// One frame of the endless run ("Rozarov Edazo") at density 5 with every pickup on the road:
// game logic and physics, no rendering. Each frame is one physics step long.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>

#include "content/RozarovEdazoScene.h"
#include "game/endless/myGameController.h"
#include "game/endless/myPlayerMoves.h"
#include "game/endless/myTrafficManager.h"
#include "game/endless/normalTrafficCarController.h"
#include "platform/engine.h"
#include "platform/engine/World.h"
#include "tests/support/Harness.h"

using namespace engine;

namespace {

constexpr double kStep = 0.02;

double MeanFrameMicros(int frames) {
    const auto t0 = std::chrono::steady_clock::now();
    for (int f = 0; f < frames; ++f) World::Get().Frame(kStep);
    const auto t1 = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::micro>(t1 - t0).count() / frames;
}

// Keeps the run going and the road full: a full tank, five cars, the helicopter in the air
// and a coin burst whenever the last one has landed.
struct Keeper {
    myPlayerMoves* runner;
    myGameController* gm;
    myTrafficManager* tm;

    void Tick(int frame) {
        gm->reFillTank();
        runner->canMove = true;
        while (tm->trafficConter < tm->TrafficDensity) tm->TraffiChecker();
        if (frame % 250 == 0) {
            gm->canFly = true;
            if (!gm->Heli->activeSelf()) gm->flyHeli();
            tm->ThrowCoins();
            tm->spawnFuel();
        }
    }
};

void LoadRun(engine::testing::Harness& h) {
    Log::SetEcho(false);
    h.SetBuildList(
        {{"Start", [](Scene&) {}}, {"Menu", [](Scene&) {}}, {"Rozarov Edazo", content::BuildRozarovEdazo}});
    h.LoadScene("Rozarov Edazo");
}

// Runs `state` frames at `density` cars after a warm-up; reports the mean frame against the
// empty world's frame measured in the same run.
void MeasureRun(benchmark::State& state, int density) {
    // Baseline of the same run: an empty world's frame.
    double empty = 0;
    {
        engine::testing::Harness h;
        World::Get().Frame(kStep);
        empty = MeanFrameMicros(20000);
    }
    engine::testing::Harness h;
    LoadRun(h);
    Keeper keep{FindObjectOfType<myPlayerMoves>(), FindObjectOfType<myGameController>(),
                FindObjectOfType<myTrafficManager>()};
    keep.tm->TrafficDensity = density;
    keep.tm->currentDensity = density;
    // Warm up: checkpoints passed, the pool filled, every pickup placed once.
    int frame = 0;
    for (; frame < 1500; ++frame) {
        keep.Tick(frame);
        World::Get().Frame(kStep);
    }
    const auto t0 = std::chrono::steady_clock::now();
    int measured = 0;
    for (auto _ : state) {
        keep.Tick(++frame);
        World::Get().Frame(kStep);
        ++measured;
    }
    const double frameMicros =
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count() / measured;
    // Counted where they are: a car thrown off the road still counts for the manager.
    const Vector3 me = keep.runner->transform()->position();
    int onRoad = 0;
    for (normalTrafficCarController* car : FindObjectsOfType<normalTrafficCarController>()) {
        const Vector3 p = car->transform()->position();
        if (std::abs(p.x) <= 2.5f * myPlayerMoves::kLaneWidth && std::abs(p.y) < 0.5f &&
            p.z - me.z > -12.0f && p.z - me.z < 200.0f)
            ++onRoad;
    }
    state.counters["cars_on_road"] = onRoad;
    state.counters["pool"] = static_cast<double>(keep.tm->totalTraffic.size());
    state.counters["empty_frame_us"] = empty;
    state.counters["ratio_to_empty"] = empty > 0 ? frameMicros / empty : 0;
    state.counters["us_per_car"] = frameMicros / density;
}

void BM_EndlessFrame_Density5(benchmark::State& state) {
    MeasureRun(state, 5);
}
// 30000 frames are ten minutes of play: the road stays within the distances a run reaches.
// Repetitions come from the command line (--benchmark_repetitions).
BENCHMARK(BM_EndlessFrame_Density5)->Unit(benchmark::kMicrosecond)->Iterations(30000);

// Denser traffic: the frame's cost should grow with the number of cars, not faster.
void BM_EndlessFrame_Density(benchmark::State& state) {
    MeasureRun(state, static_cast<int>(state.range(0)));
}
BENCHMARK(BM_EndlessFrame_Density)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(10000)
    ->Arg(10)
    ->Arg(20)
    ->Arg(40);

}  // namespace

BENCHMARK_MAIN();

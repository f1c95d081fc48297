// Costs of the career mode's bounded per-frame work: one appearance check over the city's
// decoration (a batch of the default size against a sweep of every marker as the baseline),
// and one route refresh over the city's navigation mesh.
#include <benchmark/benchmark.h>

#include <vector>

#include "content/career/CareerCity.h"
#include "content/career/CareerLevels.h"
#include "game/career/ObjAppearanceManager.h"
#include "game/career/RunTimeGenObj.h"
#include "platform/engine.h"
#include "platform/engine/navigation/NavMesh.h"
#include "tests/support/Harness.h"

namespace {

constexpr int kMarkers = 1089;  // the decoration of the career city

ObjAppearanceManager* Appearance(int batch) {
    for (int i = 0; i < kMarkers; ++i) {
        engine::SceneObject* o = engine::SceneObject::Create("Marker");
        o->transform()->SetPosition(
            {static_cast<float>(i % 33) * 30.0f, 0, static_cast<float>(i / 33) * 30.0f});
        o->AddComponent<RunTimeGenObj>();
    }
    engine::SceneObject* player = engine::SceneObject::Create("Player");
    auto* m = engine::SceneObject::Create("Appearance")->AddComponent<ObjAppearanceManager>();
    m->player = player->transform();
    m->processOneFrame = batch;
    m->distanceFromPlayer = 180.0f;
    return m;
}

// Every marker in one check: what the batches avoid.
void BM_Baseline_SweepAllMarkers(benchmark::State& state) {
    engine::testing::Harness h;
    ObjAppearanceManager* m = Appearance(kMarkers - 1);
    for (auto _ : state) m->processVisibility();
}
BENCHMARK(BM_Baseline_SweepAllMarkers)->Unit(benchmark::kMicrosecond);

void BM_AppearanceCheck_DefaultBatch(benchmark::State& state) {
    engine::testing::Harness h;
    ObjAppearanceManager* m = Appearance(100);
    for (auto _ : state) m->processVisibility();
}
BENCHMARK(BM_AppearanceCheck_DefaultBatch)->Unit(benchmark::kMicrosecond);

// One path query across the city, as a route refresh makes every half second.
void BM_RouteRefresh_LongestLevel(benchmark::State& state) {
    engine::testing::Harness h;
    h.SetBuildList({{"City", [](engine::Scene&) {
                         content::career::CareerCity::Build(engine::SceneObject::Create("City")->transform());
                     }}});
    h.LoadScene("City");
    const auto& level = content::career::kCareerLevels[5];
    engine::NavMeshPath path;
    for (auto _ : state) {
        engine::NavMesh::CalculatePath(level.pickup, level.destination, path);
        benchmark::DoNotOptimize(path.corners.data());
    }
    if (path.status != engine::NavMeshPathStatus::PathComplete) state.SkipWithError("no path");
}
BENCHMARK(BM_RouteRefresh_LongestLevel)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

// Navigation mesh: building a 1 km x 1 km road grid and path queries across it.
// Targets: build <= 500 ms, one corner-to-corner path <= 200 us. Baseline: a path along one
// straight road of the same grid.
#include <benchmark/benchmark.h>

#include "platform/engine.h"
#include "platform/engine/navigation/NavMesh.h"
#include "platform/engine/navigation/NavMeshSurface.h"
#include "platform/engine/physics/BoxCollider.h"
#include "tests/support/Harness.h"

using namespace engine;

namespace {

// Eleven 10 m wide roads each way, 100 m apart, over 1 km x 1 km.
void BuildGrid() {
    auto* root = SceneObject::Create("Roads");
    root->AddComponent<NavMeshSurface>();
    auto slab = [&](Vector3 centre, Vector3 size) {
        auto* o = SceneObject::Create("Road", root->transform());
        o->transform()->SetPosition(centre);
        o->AddComponent<BoxCollider>()->SetSize(size);
    };
    for (int i = 0; i <= 10; ++i) {
        float c = i * 100.0f;
        slab({500, -0.5f, c}, {1010, 1, 10});
        slab({c, -0.5f, 500}, {10, 1, 1010});
    }
}

void BM_NavMeshBuild_RoadGrid1km(benchmark::State& state) {
    engine::testing::Harness h;
    BuildGrid();
    for (auto _ : state) {
        bool ok = NavMesh::Build();
        benchmark::DoNotOptimize(ok);
    }
    state.counters["tiles"] = NavMesh::tileCount();
    state.counters["polygons"] = NavMesh::polygonCount();
}
BENCHMARK(BM_NavMeshBuild_RoadGrid1km)->Unit(benchmark::kMillisecond)->Iterations(5);

void PathBench(benchmark::State& state, Vector3 from, Vector3 to) {
    engine::testing::Harness h;
    BuildGrid();
    NavMesh::Build();
    NavMeshPath path;
    for (auto _ : state) {
        NavMesh::CalculatePath(from, to, path);
        benchmark::DoNotOptimize(path.corners.data());
    }
    state.counters["corners"] = static_cast<double>(path.corners.size());
    state.counters["complete"] = path.status == NavMeshPathStatus::PathComplete ? 1 : 0;
}

void BM_NavMeshPath_CornerToCorner(benchmark::State& state) {
    PathBench(state, {0, 0, 0}, {1000, 0, 1000});
}
BENCHMARK(BM_NavMeshPath_CornerToCorner)->Unit(benchmark::kMicrosecond);

void BM_NavMeshPath_AcrossWithTurns(benchmark::State& state) {
    PathBench(state, {0, 0, 1000}, {1000, 0, 0});
}
BENCHMARK(BM_NavMeshPath_AcrossWithTurns)->Unit(benchmark::kMicrosecond);

// Baseline: along one straight road.
void BM_NavMeshPath_OneRoadBaseline(benchmark::State& state) {
    PathBench(state, {0, 0, 500}, {1000, 0, 500});
}
BENCHMARK(BM_NavMeshPath_OneRoadBaseline)->Unit(benchmark::kMicrosecond);

// An unreachable destination searches the whole grid before giving a partial path.
void BM_NavMeshPath_UnreachablePartial(benchmark::State& state) {
    PathBench(state, {0, 0, 0}, {550, 0, 550});
}
BENCHMARK(BM_NavMeshPath_UnreachablePartial)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

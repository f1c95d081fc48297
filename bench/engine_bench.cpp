// Frame dispatch, empty frame and settings store costs.
#include <benchmark/benchmark.h>

#include "platform/engine.h"
#include "platform/engine/testing.h"

using namespace engine;

namespace {

class Updater : public Behaviour {
public:
    void Update() override { benchmark::DoNotOptimize(++count); }
    int count = 0;
};

class Idle : public Behaviour {};

struct PlainBase {
    virtual ~PlainBase() = default;
    virtual void Update() = 0;
};
struct Plain : PlainBase {
    void Update() override { benchmark::DoNotOptimize(++count); }
    int count = 0;
};

void BM_Frame_10kUpdaters(benchmark::State& state) {
    engine::testing::Harness h;
    for (int i = 0; i < 10000; ++i) SceneObject::Create("u")->AddComponent<Updater>();
    h.Frame(0.001);
    for (auto _ : state) World::Get().Frame(0.001);
    state.counters["ns_per_update"] =
        benchmark::Counter(10000, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Frame_10kUpdaters)->Unit(benchmark::kMicrosecond);

void BM_PlainVirtualLoop_10k(benchmark::State& state) {
    std::vector<std::unique_ptr<PlainBase>> items;
    for (int i = 0; i < 10000; ++i) items.push_back(std::make_unique<Plain>());
    for (auto _ : state)
        for (auto& p : items) p->Update();
}
BENCHMARK(BM_PlainVirtualLoop_10k)->Unit(benchmark::kMicrosecond);

void BM_Frame_10kIdleBehaviours(benchmark::State& state) {
    engine::testing::Harness h;
    for (int i = 0; i < 10000; ++i) SceneObject::Create("i")->AddComponent<Idle>();
    h.Frame(0.001);
    for (auto _ : state) World::Get().Frame(0.001);
}
BENCHMARK(BM_Frame_10kIdleBehaviours)->Unit(benchmark::kMicrosecond);

void BM_EmptyFrame(benchmark::State& state) {
    engine::testing::Harness h;
    h.Frame(0.001);
    for (auto _ : state) World::Get().Frame(0.001);
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);

void BM_Settings_10kSetIntAndSave(benchmark::State& state) {
    engine::testing::Harness h;
    int round = 0;
    for (auto _ : state) {
        ++round;
        for (int i = 0; i < 10000; ++i) Settings::SetInt("key" + std::to_string(i), i + round);
        Settings::Save();
    }
}
BENCHMARK(BM_Settings_10kSetIntAndSave)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

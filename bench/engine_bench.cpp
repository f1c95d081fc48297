// Frame dispatch against a plain loop of indirect calls (measured in the same run), lookups
// by type against a held pointer, the empty frame and the settings store.
#include <benchmark/benchmark.h>

#include <chrono>

#include "platform/engine.h"
#include "platform/engine/World.h"
#include "tests/support/Harness.h"

using namespace engine;

namespace {

class Updater : public Behaviour {
public:
    void Update() override { benchmark::DoNotOptimize(++count); }
    int count = 0;
};

class Idle : public Behaviour {};

// The baseline: one virtual call per object. Two overrides, and objects made where the
// compiler cannot see which, keep every call indirect (a single override in this file would
// let the compiler devirtualise and inline the loop away).
struct PlainBase {
    virtual ~PlainBase() = default;
    virtual void Update() = 0;
};
struct Plain : PlainBase {
    void Update() override { benchmark::DoNotOptimize(++count); }
    int count = 0;
};
struct PlainOther : PlainBase {
    void Update() override { benchmark::DoNotOptimize(count += 2); }
    int count = 0;
};

[[gnu::noinline]] std::unique_ptr<PlainBase> MakePlain(int kind) {
    if (kind == 1) return std::make_unique<PlainOther>();
    return std::make_unique<Plain>();
}

std::vector<std::unique_ptr<PlainBase>> PlainItems(int n) {
    int kind = 0;
    benchmark::DoNotOptimize(kind);
    std::vector<std::unique_ptr<PlainBase>> items;
    for (int i = 0; i < n; ++i) items.push_back(MakePlain(kind));
    return items;
}

[[gnu::noinline]] void RunPlain(std::vector<std::unique_ptr<PlainBase>>& items) {
    for (auto& p : items) p->Update();
}

// The engine's frame over 10k updaters against the plain loop over 10k objects. The two take
// turns in batches (each keeps its own caches warm), so that both see the same machine load.
void BM_Frame_10kUpdaters(benchmark::State& state) {
    constexpr int kBatch = 16;
    auto items = PlainItems(10000);
    RunPlain(items);
    engine::testing::Harness h;
    for (int i = 0; i < 10000; ++i) SceneObject::Create("u")->AddComponent<Updater>();
    h.Frame(0.001);
    double frameNs = 0, plainNs = 0;
    while (state.KeepRunningBatch(kBatch)) {
        const auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < kBatch; ++i) World::Get().Frame(0.001);
        const auto t1 = std::chrono::steady_clock::now();
        for (int i = 0; i < kBatch; ++i) RunPlain(items);
        const auto t2 = std::chrono::steady_clock::now();
        frameNs += std::chrono::duration<double, std::nano>(t1 - t0).count();
        plainNs += std::chrono::duration<double, std::nano>(t2 - t1).count();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
    const double n = 10000.0 * static_cast<double>(state.iterations());
    state.counters["ns_per_update"] = frameNs / n;
    state.counters["plain_ns_per_call"] = plainNs / n;
    state.counters["ratio_to_plain"] = frameNs / plainNs;
}
BENCHMARK(BM_Frame_10kUpdaters)->Unit(benchmark::kMicrosecond)->UseManualTime();

void BM_PlainVirtualLoop_10k(benchmark::State& state) {
    auto items = PlainItems(10000);
    for (auto _ : state) RunPlain(items);
}
BENCHMARK(BM_PlainVirtualLoop_10k)->Unit(benchmark::kMicrosecond);

// ---------------------------------------------------------------- lookups by type

class Marker : public Behaviour {};
class Vehicle : public Behaviour {};
class Car : public Vehicle {};
class LookupSystem : public System {};

// An object carrying a few components with the one looked up last, as a car with its body,
// colliders and scripts has.
SceneObject* CrowdedObject() {
    SceneObject* o = SceneObject::Create("car");
    o->AddComponent<Idle>();
    o->AddComponent<Updater>();
    o->AddComponent<Idle>();
    o->AddComponent<Updater>();
    o->AddComponent<Car>();
    o->AddComponent<Marker>();
    return o;
}

// The same search as the engine's lookups before type ids: a dynamic_cast per component.
template <class T>
T* DynamicCastWalk(const SceneObject& o) {
    for (auto& c : o.components())
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class F>
double NsPerCall(F&& f, int calls) {
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < calls; ++i) f();
    return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count() / calls;
}

// Times `lookup` in the benchmark loop and reports it against reading the same component
// through a pointer held from the start, timed in the same run.
template <class F>
void LookupAgainstHeld(benchmark::State& state, Marker* held, F&& lookup) {
    auto heldRead = [held] {
        Marker* p = held;
        benchmark::DoNotOptimize(p);
        benchmark::DoNotOptimize(p->enabled());
    };
    const double heldNs = NsPerCall(heldRead, 2000000);
    const auto t0 = std::chrono::steady_clock::now();
    int64_t n = 0;
    for (auto _ : state) {
        lookup();
        ++n;
    }
    const double ns =
        std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count() / n;
    state.counters["held_ns"] = heldNs;
    state.counters["ratio_to_held"] = ns / heldNs;
}

void BM_Lookup_GetComponentExact(benchmark::State& state) {
    engine::testing::Harness h;
    SceneObject* o = CrowdedObject();
    LookupAgainstHeld(state, o->GetComponent<Marker>(), [o] {
        SceneObject* p = o;
        benchmark::DoNotOptimize(p);
        benchmark::DoNotOptimize(p->GetComponent<Marker>()->enabled());
    });
}
BENCHMARK(BM_Lookup_GetComponentExact);

void BM_Lookup_GetComponentBase(benchmark::State& state) {
    engine::testing::Harness h;
    SceneObject* o = CrowdedObject();
    LookupAgainstHeld(state, o->GetComponent<Marker>(), [o] {
        SceneObject* p = o;
        benchmark::DoNotOptimize(p);
        benchmark::DoNotOptimize(p->GetComponent<Vehicle>()->enabled());
    });
}
BENCHMARK(BM_Lookup_GetComponentBase);

void BM_Lookup_DynamicCastWalk(benchmark::State& state) {
    engine::testing::Harness h;
    SceneObject* o = CrowdedObject();
    LookupAgainstHeld(state, o->GetComponent<Marker>(), [o] {
        SceneObject* p = o;
        benchmark::DoNotOptimize(p);
        benchmark::DoNotOptimize(DynamicCastWalk<Marker>(*p)->enabled());
    });
}
BENCHMARK(BM_Lookup_DynamicCastWalk);

// A scene of 1000 plain objects with the one looked for created last.
void BM_Lookup_FindObjectOfType_1000(benchmark::State& state) {
    engine::testing::Harness h;
    for (int i = 0; i < 999; ++i) SceneObject::Create("prop")->AddComponent<Idle>();
    Marker* held = CrowdedObject()->GetComponent<Marker>();
    LookupAgainstHeld(state, held, [] { benchmark::DoNotOptimize(FindObjectOfType<Marker>()->enabled()); });
}
BENCHMARK(BM_Lookup_FindObjectOfType_1000)->Unit(benchmark::kMicrosecond);

void BM_Lookup_GetSystem(benchmark::State& state) {
    engine::testing::Harness h;
    Marker* held = CrowdedObject()->GetComponent<Marker>();
    World::Get().InstallSystem<LookupSystem>();
    LookupAgainstHeld(state, held, [] { benchmark::DoNotOptimize(&World::Get().GetSystem<LookupSystem>()); });
}
BENCHMARK(BM_Lookup_GetSystem);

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

// Costs of the zero-time-scale dispatcher's per-frame scan (and of the memory query), with a
// plain loop over the same number of callbacks as the baseline.
#include <benchmark/benchmark.h>

#include <functional>
#include <vector>

#include "platform/android.h"
#include "platform/app_services.h"
#include "platform/engine.h"
#include "services/runtime/MemoryAdvisor.h"
#include "services/runtime/On0TimeScaleHandler.h"
#include "tests/support/Harness.h"

using Tarnwick::Quality::On0TimeScaleHandler;

namespace {

constexpr int kEntries = 100000;
int gSink = 0;

void BM_Baseline_CallVectorOfFunctions(benchmark::State& state) {
    std::vector<std::function<void()>> calls(kEntries, [] { benchmark::DoNotOptimize(++gSink); });
    for (auto _ : state)
        for (auto& c : calls) c();
}
BENCHMARK(BM_Baseline_CallVectorOfFunctions)->Unit(benchmark::kMicrosecond);

// 100,000 entries that are not due yet: the scan only looks at them.
void BM_Scan_100kWaiting(benchmark::State& state) {
    engine::testing::Harness h;
    On0TimeScaleHandler* d = On0TimeScaleHandler::Instance();
    h.Frame();
    for (int i = 0; i < kEntries; ++i) d->Run(1.0e6f, [] { ++gSink; });
    d->Update();  // the first scan fixes their due times
    for (auto _ : state) d->Update();
    if (d->pendingCount() != static_cast<size_t>(kEntries)) state.SkipWithError("entries ran early");
}
BENCHMARK(BM_Scan_100kWaiting)->Unit(benchmark::kMicrosecond);

// 100,000 entries that all become due in the same frame.
void BM_Scan_100kDue(benchmark::State& state) {
    engine::testing::Harness h;
    On0TimeScaleHandler* d = On0TimeScaleHandler::Instance();
    h.Frame();
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < kEntries; ++i) d->Run([] { benchmark::DoNotOptimize(++gSink); });
        state.ResumeTiming();
        d->Update();
    }
    if (d->pendingCount() != 0) state.SkipWithError("entries left behind");
}
BENCHMARK(BM_Scan_100kDue)->Unit(benchmark::kMicrosecond);

// Half due, half waiting, interleaved: the waiting half is compacted in place.
void BM_Scan_100kHalfDue(benchmark::State& state) {
    engine::testing::Harness h;
    On0TimeScaleHandler* d = On0TimeScaleHandler::Instance();
    h.Frame();
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < kEntries / 2; ++i) {
            d->Run([] { ++gSink; });
            d->Run(1.0e6f, [] { ++gSink; });
        }
        state.ResumeTiming();
        d->Update();
        state.PauseTiming();
        h.AdvanceRealClock(2.0e6);  // let the waiting half run, so every iteration starts empty
        d->Update();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Scan_100kHalfDue)->Unit(benchmark::kMicrosecond);

// One measurement: four Java calls and two field reads through the bridge. `fixed`: the device
// profile answers every figure; otherwise the host's /proc/meminfo and allocator are read.
void BM_GetMemoryState_Recalculate(benchmark::State& state) {
    engine::testing::Harness h;
    app_services::App::SetDependencyCheckDelay(std::chrono::hours(1));
    if (state.range(0)) {
        android::DeviceProfile p;
        p.availableMemoryMB = 3000;
        p.totalMemoryMB = 6000;
        p.heapMaxMB = 512;
        p.heapTotalMB = 128;
        p.heapFreeMB = 64;
        android::DeviceProfile::Set(p);
    }
    auto* advisor = Tarnwick::Quality::MemoryAdvisor::Instance();
    for (auto _ : state) benchmark::DoNotOptimize(advisor->GetMemoryState(true));
}
BENCHMARK(BM_GetMemoryState_Recalculate)->Arg(1)->Arg(0)->ArgName("fixed")->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

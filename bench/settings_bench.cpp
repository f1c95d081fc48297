// Time the main loop spends on settings in one frame: the hand-over of the frame's changes to
// the writer thread. The goal is under 2 ms per frame ("max_ms"), with 10,000 changed keys and
// with the store locked by another process. And the time until a value set is on disk.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "platform/engine.h"
#include "platform/engine/World.h"
#include "tests/support/Harness.h"

using namespace engine;

namespace {

// Times only the frame (whose settings work is the end-of-frame hand-over), not the Set calls.
template <class Change>
void TimeFrames(benchmark::State& state, Change change) {
    double worst = 0;
    for (auto _ : state) {
        change();
        const auto start = std::chrono::steady_clock::now();
        World::Get().Frame(1.0 / 60.0);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        worst = std::max(worst, seconds);
        state.SetIterationTime(seconds);
    }
    state.counters["max_ms"] = worst * 1000.0;
}

void BM_SettingsFrame_10kChangedKeys(benchmark::State& state) {
    engine::testing::Harness h;
    int round = 0;
    TimeFrames(state, [&] {
        ++round;
        for (int i = 0; i < 10000; ++i) Settings::SetInt("key" + std::to_string(i), i + round);
    });
}
BENCHMARK(BM_SettingsFrame_10kChangedKeys)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(200);

void BM_SettingsFrame_LockedStore(benchmark::State& state) {
    engine::testing::Harness h;
    Settings::SetInt("Cash", 1);
    Settings::Flush(5);
    sqlite3* other = nullptr;
    sqlite3_open(Settings::FilePath().c_str(), &other);
    sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr);  // another process's lock
    int round = 0;
    TimeFrames(state, [&] { Settings::SetInt("Cash", ++round); });
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
}
BENCHMARK(BM_SettingsFrame_LockedStore)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(3000);

// From Set to readable by another process: how much a crash can lose (goal: under 100 ms).
void BM_SettingsSetToDisk(benchmark::State& state) {
    engine::testing::Harness h;
    Settings::SetInt("Cash", 0);
    Settings::Flush(5);
    sqlite3* reader = nullptr;
    sqlite3_open_v2(Settings::FilePath().c_str(), &reader, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* q = nullptr;
    sqlite3_prepare_v2(reader, "SELECT value FROM prefs WHERE key='Cash'", -1, &q, nullptr);
    double worst = 0;
    int round = 0;
    for (auto _ : state) {
        ++round;
        const auto start = std::chrono::steady_clock::now();
        Settings::SetInt("Cash", round);
        World::Get().Frame(1.0 / 60.0);
        for (int seen = -1; seen != round;) {
            sqlite3_reset(q);
            seen = sqlite3_step(q) == SQLITE_ROW ? sqlite3_column_int(q, 0) : -1;
        }
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        worst = std::max(worst, seconds);
        state.SetIterationTime(seconds);
    }
    state.counters["max_ms"] = worst * 1000.0;
    sqlite3_finalize(q);
    sqlite3_close(reader);
}
BENCHMARK(BM_SettingsSetToDisk)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(100);

}  // namespace

BENCHMARK_MAIN();

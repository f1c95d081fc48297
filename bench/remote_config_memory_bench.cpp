// Peak memory of reading the worst remote-config documents that fit under the 8 MiB size cap.
// Each document is read in a child process of its own; "peak_MB" is that child's peak resident
// set, "baseline_MB" the child's peak with the document built but not read, and "tree_MB" what
// building a whole nlohmann tree of it (the earlier way) would cost, for comparison.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/app_services/ConfigDocument.h"
#include "platform/app_services/ConfigDownload.h"

namespace {

constexpr size_t kCap = app_services::ConfigDownload::kMaxBodyBytes;

std::string Brackets() {
    return std::string(kCap, '[');
}
std::string FlatKeys() {
    std::string s = "{";
    for (int i = 0; s.size() < kCap - 32; ++i) s += "\"k" + std::to_string(i) + "\":1,";
    s.back() = '}';
    return s;
}
std::string LongValues() {  // every kept key with a value as long as the cap allows
    std::string s = "{";
    const size_t each = kCap / app_services::ConfigDocument::kMaxKeys - 16;
    for (size_t i = 0; i < app_services::ConfigDocument::kMaxKeys; ++i)
        s += "\"k" + std::to_string(i) + "\":\"" + std::string(each, 'v') + "\",";
    s.back() = '}';
    return s;
}
std::string WideNested() {  // one key whose value is a deep array of small elements
    std::string s = "{\"a\":" + std::string(30, '[');
    while (s.size() < kCap - 64) s += "0,";
    s += "0" + std::string(30, ']') + "}";
    return s;
}
std::string OneString() {
    return "{\"a\":\"" + std::string(kCap - 16, 's') + "\"}";
}

// Peak resident set (MB) of a child that builds the document and then runs `read` on it.
double ChildPeakMB(const std::function<std::string()>& make, int mode) {
    pid_t pid = fork();
    if (pid == 0) {
        std::string doc = make();
        if (mode == 1) {
            auto r = app_services::ConfigDocument::Parse(doc);
            benchmark::DoNotOptimize(r);
        } else if (mode == 2) {
            auto tree = nlohmann::json::parse(doc, nullptr, false);
            benchmark::DoNotOptimize(tree);
        }
        _exit(0);
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void BM_RemoteConfigPeakMemory(benchmark::State& state, std::function<std::string()> make) {
    for (auto _ : state) {
        state.counters["baseline_MB"] = ChildPeakMB(make, 0);
        state.counters["peak_MB"] = ChildPeakMB(make, 1);
        state.counters["tree_MB"] = ChildPeakMB(make, 2);
    }
}
BENCHMARK_CAPTURE(BM_RemoteConfigPeakMemory, brackets, Brackets)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RemoteConfigPeakMemory, flat_keys, FlatKeys)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RemoteConfigPeakMemory, long_values, LongValues)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RemoteConfigPeakMemory, wide_nested, WideNested)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RemoteConfigPeakMemory, one_string, OneString)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

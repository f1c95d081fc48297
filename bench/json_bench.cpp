// Parsing a promotion descriptor: the whole JSON reader against nlohmann/json alone (the
// baseline, measured in the same run). Goal: a 100 KiB descriptor in 2 ms or less.
#include <benchmark/benchmark.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/json.h"

namespace {

// "Version", "AppsAndroid" with app objects as the built-in descriptor has them, and a
// "RemoteAndroid" object with one member per remote parameter; grown to `bytes`.
std::string Descriptor(size_t bytes) {
    std::string remote = "\"RemoteAndroid\": {";
    for (int i = 0; i < 40; ++i) {
        if (i) remote += ", ";
        remote += "\"Param" + std::to_string(i) + "\": {\"value\": " +
                  (i % 3 == 0   ? std::to_string(i * 7)
                   : i % 3 == 1 ? "\"text value " + std::to_string(i) + "\""
                                : "true") +
                  "}";
    }
    remote += "}";
    std::string apps;
    for (int i = 0; apps.size() + remote.size() < bytes; ++i) {
        if (i) apps += ",\n";
        const std::string n = std::to_string(i);
        apps +=
            "    {\"title\": \"Rickshaw Friends " + n +
            "\", \"icon\": \"https://img.example.com/promo/icon_" + n +
            ".png\", \"Id\": \"com.tarnwick.game" + n +
            "\", \"utm\": \"&referrer=utm_source=rks&utm_medium=tile&utm_campaign=xp\", \"showPlayImg\": " +
            (i % 2 ? "true" : "false") + "}";
    }
    return "{\n  \"Version\": 7,\n  \"AppsAndroid\": [\n" + apps + "\n  ],\n  " + remote + "\n}";
}

const std::string& Doc() {
    static const std::string doc = Descriptor(100 * 1024);
    return doc;
}

// nlohmann/json on the same document, timed afresh in every repetition so that each ratio
// compares two measurements taken side by side.
double BaselineSeconds() {
    const int runs = 50;
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < runs; ++i) benchmark::DoNotOptimize(nlohmann::json::parse(Doc()));
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / runs;
}

void Report(benchmark::State& state, double seconds, double baseline) {
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Doc().size()));
    state.counters["kib"] = static_cast<double>(Doc().size()) / 1024.0;
    state.counters["ms_per_doc"] = seconds * 1000.0;
    state.counters["vs_nlohmann"] = seconds / baseline;
}

void BM_NlohmannParse_100KiB(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::parse(Doc()));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Doc().size()));
}
BENCHMARK(BM_NlohmannParse_100KiB)->Unit(benchmark::kMillisecond);

void BM_JsonNodeParse_100KiB(benchmark::State& state) {
    const double baseline = BaselineSeconds();
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) benchmark::DoNotOptimize(engine::JsonNode::Parse(Doc()));
    Report(state,
           std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
               static_cast<double>(state.iterations()),
           baseline);
}
BENCHMARK(BM_JsonNodeParse_100KiB)->Unit(benchmark::kMillisecond);

// Parse plus the readings the descriptor parser makes of every app and the remote object.
void BM_JsonNodeParseAndRead_100KiB(benchmark::State& state) {
    const double baseline = BaselineSeconds();
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        engine::JsonNode root = engine::JsonNode::Parse(Doc());
        size_t chars = static_cast<size_t>(root["Version"].AsInt());
        for (const auto& app : root["AppsAndroid"].Elements()) {
            chars += app["title"].AsString().size() + app["icon"].AsString().size() +
                     app["Id"].AsString().size() + app["utm"].AsString().size() +
                     (app["showPlayImg"].AsBool() ? 1 : 0);
        }
        engine::JsonNode remote = root["RemoteAndroid"];
        for (int i = 0; i < 40; ++i) chars += remote["Param" + std::to_string(i)]["value"].AsString().size();
        benchmark::DoNotOptimize(chars);
    }
    Report(state,
           std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
               static_cast<double>(state.iterations()),
           baseline);
}
BENCHMARK(BM_JsonNodeParseAndRead_100KiB)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

// libFuzzer target: any bytes either parse or raise JsonParseError; every reading of every node
// of a parsed tree is safe.
//
// Build with clang so that the engine is instrumented as well as the target:
//   CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DRICKSHAW_FUZZ=ON -DRICKSHAW_BENCH=OFF \
//     -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined" \
//     -DCMAKE_C_FLAGS="-fsanitize=fuzzer-no-link,address,undefined"
//   cmake --build build/fuzz --target json_fuzz
//   build/fuzz/json_fuzz -max_len=16384 -malloc_limit_mb=300 CORPUS_DIR
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/json.h"

namespace {
void Walk(const engine::JsonNode& n) {
    (void)n.AsString();
    (void)n.AsInt();
    (void)n.AsLong();
    (void)n.AsDouble();
    (void)n.AsFloat();
    (void)n.AsBool();
    (void)n.IsNull();
    (void)n["Version"].AsInt();
    (void)n["value"].AsString();
    (void)n[0].AsLong();
    for (const auto& e : n.Elements()) Walk(e);
    for (const auto& m : n.Members()) Walk(m.value);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::JsonParseOptions options;
    options.maxDepth = 64;  // keeps Walk's recursion shallow; the limit itself is under test too
    try {
        engine::JsonNode root =
            engine::JsonNode::Parse(std::string_view(reinterpret_cast<const char*>(data), size), options);
        Walk(root);
        (void)root.ToJson();
    } catch (const engine::JsonParseError&) {
    }
    return 0;
}

// libFuzzer target: any bytes either decode into a texture within the limits or leave it as it was.
//
// Build with clang so that the engine is instrumented as well as the target:
//   CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DRICKSHAW_FUZZ=ON -DRICKSHAW_BENCH=OFF \
//     -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined" \
//     -DCMAKE_C_FLAGS="-fsanitize=fuzzer-no-link,address,undefined"
//   cmake --build build/fuzz --target image_fuzz
//   build/fuzz/image_fuzz -max_len=16384 -malloc_limit_mb=300 CORPUS_DIR
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "platform/engine/Texture2D.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Texture2D t(2, 2);
    const uint64_t before = t.version();
    if (t.LoadImage(std::span<const uint8_t>(data, size))) {
        if (t.width() > engine::Texture2D::kMaxDecodeSide || t.height() > engine::Texture2D::kMaxDecodeSide)
            std::abort();
        if (t.data().size() != static_cast<size_t>(t.width()) * t.height() * t.bytesPerPixel()) std::abort();
        (void)t.GetPixel(t.width() - 1, t.height() - 1);
    } else if (t.width() != 2 || t.height() != 2 || t.version() != before) {
        std::abort();
    }
    return 0;
}

// libFuzzer target: the remote value MemAdvisorMB (Tarnwick::Quality::MemoryThresholds::Read).
// Whatever the text, every threshold stays finite and within its range, and each failure names
// a part.
// Build and run with fuzz/fuzz.sh (fuzz/README.md).
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "services/runtime/MemoryThresholds.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using Tarnwick::Quality::MemoryThresholds;
    MemoryThresholds t{0.1, 100, 0.12, 150};
    for (const MemoryThresholds::Failure& f :
         t.Read(std::string_view(reinterpret_cast<const char*>(data), size))) {
        if (f.part < 0 || f.part > 3 || f.what.empty()) std::abort();
    }
    for (double heap : {t.criticalHeap, t.nearCriticalHeap})
        if (!std::isfinite(heap) || heap < 0 || heap > MemoryThresholds::kMaxHeapFraction) std::abort();
    for (int64_t ram : {t.criticalRamMB, t.nearCriticalRamMB})
        if (ram < 0 || ram > MemoryThresholds::kMaxRamMB) std::abort();
    return 0;
}

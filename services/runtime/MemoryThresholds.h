#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Tarnwick::Quality {

// The memory advisor's thresholds and their reading from the remote value `MemAdvisorMB`
// ("0.1,100,0.12,150": critical free-heap share, critical RAM in MB, then the same two for
// approaching the limit). Parts are read in order with the invariant culture; a part that does
// not parse, or parses outside what it can mean, fails and leaves its field as it was.
struct MemoryThresholds {
    double criticalHeap;
    int64_t criticalRamMB;
    double nearCriticalHeap;
    int64_t nearCriticalRamMB;

    // A free-heap share near 1, or a RAM figure no device has free, would call every device
    // critical and switch ads off for the run.
    static constexpr double kMaxHeapFraction = 0.5;
    static constexpr int64_t kMaxRamMB = 4096;

    struct Failure {
        int part;          // 0 to 3
        std::string text;  // the part as it was given ("" when missing)
        std::string what;  // "criticalHeap (abc) is not a number"
    };
    // Reads `value` over these thresholds; the failures in the order they happened. A failure in
    // part 1 leaves part 2 unread; the reading stops at the end of the list.
    std::vector<Failure> Read(std::string_view value);
};

}  // namespace Tarnwick::Quality

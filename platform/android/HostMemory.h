#pragma once
#include <cstdint>

namespace android {

// Memory figures of the host machine and of this process, in bytes.
class HostMemory {
public:
    struct System {
        int64_t available = 0;  // MemAvailable
        int64_t total = 0;      // MemTotal
    };
    // A phone's large-heap limit: the heap ceiling when the process has no data limit.
    static constexpr int64_t kDefaultHeapLimit = int64_t{512} << 20;

    struct Heap {
        int64_t max = 0;    // the process's data limit, else kDefaultHeapLimit (never below total)
        int64_t total = 0;  // what the allocator holds from the system
        int64_t free = 0;   // what the allocator holds unused
    };
    static System ReadSystem();
    static Heap ReadHeap();
};

}  // namespace android

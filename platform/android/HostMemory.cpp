#include "platform/android/HostMemory.h"

#include <malloc.h>
#include <sys/resource.h>
#include <sys/sysinfo.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <fstream>
#include <sstream>
#include <string>

// The allocator statistics of ASan, LSan and TSan (sanitizer/allocator_interface.h); null
// when no sanitizer runtime is linked.
extern "C" {
__attribute__((weak)) size_t __sanitizer_get_current_allocated_bytes();
__attribute__((weak)) size_t __sanitizer_get_heap_size();
}

namespace android {

HostMemory::System HostMemory::ReadSystem() {
    System s;
    std::ifstream in("/proc/meminfo");
    std::string line;
    int64_t freeKb = -1, cachedKb = 0, availableKb = -1, totalKb = -1;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string key;
        int64_t kb = 0;
        if (!(fields >> key >> kb)) continue;
        if (key == "MemAvailable:")
            availableKb = kb;
        else if (key == "MemTotal:")
            totalKb = kb;
        else if (key == "MemFree:")
            freeKb = kb;
        else if (key == "Cached:")
            cachedKb = kb;
    }
    if (availableKb < 0 && freeKb >= 0) availableKb = freeKb + cachedKb;  // kernels before 3.14
    if (availableKb >= 0 && totalKb >= 0) {
        s.available = availableKb * 1024;
        s.total = totalKb * 1024;
        return s;
    }
    struct sysinfo info {};
    if (sysinfo(&info) == 0) {
        s.available = static_cast<int64_t>(info.freeram) * info.mem_unit;
        s.total = static_cast<int64_t>(info.totalram) * info.mem_unit;
    }
    return s;
}

HostMemory::Heap HostMemory::ReadHeap() {
    Heap h;
    if (__sanitizer_get_heap_size && __sanitizer_get_current_allocated_bytes) {
        // A sanitizer's allocator serves malloc and glibc's figures read 0. Its own figures
        // count the program's blocks only: the resident size would count shadow memory and
        // freed blocks held in quarantine, and read as a heap that is always nearly full.
        const int64_t allocated = static_cast<int64_t>(__sanitizer_get_current_allocated_bytes());
        h.total = std::max(static_cast<int64_t>(__sanitizer_get_heap_size()), allocated);
        h.free = h.total - allocated;
    } else {
        struct mallinfo2 m = mallinfo2();
        h.total = static_cast<int64_t>(m.arena + m.hblkhd);
        h.free = static_cast<int64_t>(m.fordblks);
    }
    if (h.total == 0) {
        // Another allocator serves malloc and says nothing: take the resident size instead.
        std::ifstream statm("/proc/self/statm");
        int64_t sizePages = 0, residentPages = 0;
        if (statm >> sizePages >> residentPages) h.total = residentPages * sysconf(_SC_PAGESIZE);
        h.free = 0;
    }
    rlimit limit{};
    if (getrlimit(RLIMIT_DATA, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
        h.max = static_cast<int64_t>(limit.rlim_cur);
    else if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
        h.max = static_cast<int64_t>(limit.rlim_cur);
    else
        h.max = kDefaultHeapLimit;
    if (h.max < h.total) h.max = h.total;
    return h;
}

}  // namespace android

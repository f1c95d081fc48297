// The browser build's memory figures: the page's WebAssembly memory is the process's heap, and
// the most it may grow to stands for the machine, which a page is not told about beyond
// navigator.deviceMemory's rough figure.
#include "platform/android/HostMemory.h"

#include <emscripten/heap.h>
#include <malloc.h>

#include <algorithm>

// The page's side (web/library/page-bridge.js).
extern "C" double rickshaw_page_device_memory_gb();

namespace android {

namespace {
int64_t DeviceBytes() {
    // In whole gigabytes, rounded and capped by the browser; 0 when it does not say.
    const double gb = rickshaw_page_device_memory_gb();
    return static_cast<int64_t>(gb * 1024 * 1024 * 1024);
}
}  // namespace

HostMemory::System HostMemory::ReadSystem() {
    System s;
    const int64_t max = static_cast<int64_t>(emscripten_get_heap_max());
    const int64_t used = static_cast<int64_t>(emscripten_get_heap_size());
    s.total = std::max(DeviceBytes(), max);
    s.available = std::max<int64_t>(0, s.total - used);
    return s;
}

HostMemory::Heap HostMemory::ReadHeap() {
    Heap h;
    struct mallinfo m = mallinfo();
    h.total = static_cast<int64_t>(emscripten_get_heap_size());
    h.free = h.total - static_cast<int64_t>(m.uordblks);
    h.max = std::max(static_cast<int64_t>(emscripten_get_heap_max()), h.total);
    return h;
}

}  // namespace android

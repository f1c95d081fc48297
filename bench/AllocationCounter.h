#pragma once
// Counts the program's heap allocations and, when asked, records where each one was made.
// Include it in exactly one source file of a benchmark program: it replaces the C allocator's
// functions, which operator new and the C libraries both end in. Every thread counts, so the
// work a frame hands to a worker is seen too.
//
// Recording keeps each allocation's call stack in fixed storage (no allocation of its own) until
// the benchmark files the frame's stacks as eventful or quiet; Report() then prints the call
// sites of each kind, the commonest first, named by addr2line from the program's debug
// information.
#include <dlfcn.h>
#include <execinfo.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace alloc_count {

inline std::atomic<int64_t> gAllocations{0};
inline std::atomic<bool> gRecording{false};

constexpr int kDepth = 24;
constexpr int kSkip = 2;  // the recorder and the allocation function

struct Stack {
    std::array<void*, kDepth> pc{};
    int depth = 0;
    bool operator==(const Stack& o) const {
        return depth == o.depth && std::equal(pc.begin(), pc.begin() + depth, o.pc.begin());
    }
};

// The stacks of the frame under way, from any thread.
struct FrameStacks {
    static constexpr int kCapacity = 1024;
    std::atomic_flag busy = ATOMIC_FLAG_INIT;
    std::array<Stack, kCapacity> stacks;
    int count = 0;
    int dropped = 0;
};
inline FrameStacks gFrame;

struct Site {
    Stack stack;
    int64_t quiet = 0;     // allocations in frames without an event
    int64_t eventful = 0;  // allocations in frames with one
};
struct Sites {
    static constexpr int kCapacity = 512;
    std::array<Site, kCapacity> sites;
    int count = 0;
    int64_t unfiled = 0;  // allocations past either capacity
};
inline Sites gSites;

inline thread_local bool tInside = false;

__attribute__((noinline)) inline void Record() {
    tInside = true;
    void* raw[kDepth + kSkip];
    const int n = backtrace(raw, kDepth + kSkip);
    while (gFrame.busy.test_and_set(std::memory_order_acquire)) {
    }
    if (gFrame.count < FrameStacks::kCapacity) {
        Stack& s = gFrame.stacks[gFrame.count++];
        s.depth = std::max(0, n - kSkip);
        std::copy(raw + kSkip, raw + kSkip + s.depth, s.pc.begin());
    } else {
        ++gFrame.dropped;
    }
    gFrame.busy.clear(std::memory_order_release);
    tInside = false;
}

inline void Count() {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (gRecording.load(std::memory_order_relaxed) && !tInside) Record();
}

// Starts afresh: the sites of an earlier recording are forgotten. backtrace() loads its
// unwinder on the first call, which allocates: done once up front.
inline void StartRecording() {
    void* warm[4];
    backtrace(warm, 4);
    gSites.count = 0;
    gSites.unfiled = 0;
    gFrame.count = gFrame.dropped = 0;
    gRecording = true;
}

// Files the frame's stacks under its kind and starts the next frame's.
inline void FileFrame(bool eventful) {
    while (gFrame.busy.test_and_set(std::memory_order_acquire)) {
    }
    for (int i = 0; i < gFrame.count; ++i) {
        const Stack& s = gFrame.stacks[i];
        Site* site = std::find_if(gSites.sites.begin(), gSites.sites.begin() + gSites.count,
                                  [&](const Site& x) { return x.stack == s; });
        if (site == gSites.sites.begin() + gSites.count) {
            if (gSites.count == Sites::kCapacity) {
                ++gSites.unfiled;
                continue;
            }
            site = &gSites.sites[gSites.count++];
            *site = Site{};
            site->stack = s;
        }
        ++(eventful ? site->eventful : site->quiet);
    }
    gSites.unfiled += gFrame.dropped;
    gFrame.count = 0;
    gFrame.dropped = 0;
    gFrame.busy.clear(std::memory_order_release);
}

// "function at file:line" for each frame of the program's own code (inlined calls unfolded),
// "symbol (library)" for the others.
inline std::string Describe(const Stack& stack) {
    char self[4096] = {};
    if (readlink("/proc/self/exe", self, sizeof self - 1) <= 0) return "    ?\n";
    Dl_info program{};
    dladdr(reinterpret_cast<void*>(&Describe), &program);
    const void* programBase = program.dli_fbase;
    std::vector<std::string> lines(static_cast<size_t>(stack.depth));
    std::string command = std::string("addr2line -C -f -i -p -a -e '") + self + "'";
    std::vector<int> own;  // the frames addr2line answers for, in order
    for (int i = 0; i < stack.depth; ++i) {
        Dl_info info{};
        if (!dladdr(stack.pc[i], &info) || !info.dli_fname) {
            lines[i] = "    ?\n";
            continue;
        }
        // A return address points past its call: look up the call itself.
        const auto offset =
            reinterpret_cast<uintptr_t>(stack.pc[i]) - 1 - reinterpret_cast<uintptr_t>(info.dli_fbase);
        if (info.dli_fbase == programBase) {
            char hex[32];
            std::snprintf(hex, sizeof hex, " %#lx", static_cast<unsigned long>(offset));
            command += hex;
            own.push_back(i);
        } else {
            lines[i] =
                "    " + std::string(info.dli_sname ? info.dli_sname : "?") + " (" + info.dli_fname + ")\n";
        }
    }
    if (!own.empty()) {
        if (FILE* p = popen(command.c_str(), "r")) {
            // Each answer starts with its address ("0x...: "), inlined callers follow it.
            int next = -1;
            char line[2048];
            while (std::fgets(line, sizeof line, p)) {
                const bool first = std::strncmp(line, "0x", 2) == 0;
                if (first) ++next;
                if (next < 0 || next >= static_cast<int>(own.size())) continue;
                const char* text = first ? std::strchr(line, ' ') + 1 : line;
                lines[own[next]] += std::string("    ") + text;
            }
            pclose(p);
        }
    }
    // The benchmark's own frames, below the first one that names it, say nothing.
    std::string out;
    for (const std::string& l : lines) {
        out += l;
        if (l.find(" BM_") != std::string::npos) break;
    }
    return out;
}

// The recorded sites of one kind, the commonest first, `frames` frames of that kind seen.
inline void Report(bool eventful, int64_t frames) {
    std::array<const Site*, Sites::kCapacity> order{};
    int n = 0;
    for (int i = 0; i < gSites.count; ++i)
        if ((eventful ? gSites.sites[i].eventful : gSites.sites[i].quiet) > 0) order[n++] = &gSites.sites[i];
    std::sort(order.begin(), order.begin() + n, [&](const Site* a, const Site* b) {
        return eventful ? a->eventful > b->eventful : a->quiet > b->quiet;
    });
    std::fprintf(stderr, "== allocation sites in %lld frames %s an event: %d\n",
                 static_cast<long long>(frames), eventful ? "with" : "without", n);
    for (int i = 0; i < n; ++i) {
        const int64_t count = eventful ? order[i]->eventful : order[i]->quiet;
        std::fprintf(stderr, "-- %lld allocations (%.3f per frame)\n%s", static_cast<long long>(count),
                     frames ? static_cast<double>(count) / static_cast<double>(frames) : 0.0,
                     Describe(order[i]->stack).c_str());
    }
    if (gSites.unfiled)
        std::fprintf(stderr, "== %lld allocations not filed\n", static_cast<long long>(gSites.unfiled));
}

}  // namespace alloc_count

// The C allocator itself is replaced, so that what the libraries written in C allocate (SQLite,
// Bullet's arrays, libcurl) counts beside what operator new asks for. glibc's own functions do
// the work.
extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* p, size_t size);
void* __libc_memalign(size_t alignment, size_t size);
void __libc_free(void* p);

void* malloc(size_t size) {
    alloc_count::Count();
    return __libc_malloc(size);
}
void* calloc(size_t count, size_t size) {
    alloc_count::Count();
    return __libc_calloc(count, size);
}
void* realloc(void* p, size_t size) {
    alloc_count::Count();
    return __libc_realloc(p, size);
}
void* memalign(size_t alignment, size_t size) {
    alloc_count::Count();
    return __libc_memalign(alignment, size);
}
void* aligned_alloc(size_t alignment, size_t size) {
    alloc_count::Count();
    return __libc_memalign(alignment, size);
}
int posix_memalign(void** out, size_t alignment, size_t size) {
    alloc_count::Count();
    void* p = __libc_memalign(alignment, size);
    if (!p) return ENOMEM;
    *out = p;
    return 0;
}
void free(void* p) {
    __libc_free(p);
}
}

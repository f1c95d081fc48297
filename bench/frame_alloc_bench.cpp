// Heap allocations per frame of steady career play: the scripted driver drives level 1 while
// each benchmark iteration runs one frame. Counted by the global allocation functions of this
// program, on every thread (a worker fetching the remote configuration counts too), so
// everything a frame does is seen: the engine's frame (components, physics and its contacts,
// routines, audio mixing) and what the renderer collects of it without a window, the 3D draw
// list (batches and their items) and the interface's draw list. The goal: nothing for the draw
// lists, and nothing for a frame without an event in it (`allocating_frames` is the share of
// frames that allocate at all).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "content/GamePlayScene.h"
#include "content/career/CareerDriver.h"
#include "game/career/GameManager.h"
#include "game/shell/MenuManager.h"
#include "platform/engine.h"
#include "platform/engine/World.h"
#include "platform/engine/ui/UISystem.h"
#include "platform/render/DrawList.h"
#include "tests/support/Harness.h"

namespace {
std::atomic<int64_t> gAllocations{0};
}

// The replacements pair malloc with free, which the compiler cannot see through.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return ::operator new(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
    return ::operator new(size, tag);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

struct CareerSession {
    engine::testing::Harness h;
    CareerSession() {
        h.SetBuildList({{"Start", [](engine::Scene&) {}},
                        {"Menu", [](engine::Scene&) {}},
                        {"GamePlay", content::BuildGamePlay},
                        {"CarSelection", [](engine::Scene&) {}},
                        {"LevelSelection", [](engine::Scene&) {}}});
        MenuManager::checklevel = 0;
        h.LoadScene("GamePlay");
        h.Frame();
        engine::SceneObject::Create("Driver")->AddComponent<content::career::CareerDriver>();
        // Past the start: the statement closed, the countdown running, the vehicle under way,
        // and every buffer grown to what a frame of this level needs.
        h.Advance(6.0);
    }
};

void BM_CareerFrame_DrawLists(benchmark::State& state) {
    CareerSession session;
    render::DrawList list;
    list.Collect(engine::World::Get().objects());
    engine::UISystem& ui = engine::World::Get().GetSystem<engine::UISystem>();
    ui.BuildDrawList();
    const int64_t before = gAllocations.load();
    int64_t collecting = 0, allocatingFrames = 0;
    for (auto _ : state) {
        const int64_t frameStart = gAllocations.load();
        session.h.Frame();
        const int64_t collectStart = gAllocations.load();
        list.Collect(engine::World::Get().objects());
        ui.BuildDrawList();
        collecting += gAllocations.load() - collectStart;
        allocatingFrames += gAllocations.load() > frameStart ? 1 : 0;
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["allocs_per_frame"] = static_cast<double>(gAllocations.load() - before) / frames;
    // Most frames allocate nothing at all; the others carry events (an ad loaded, a coin
    // taken, the scripted driver planning a new path).
    state.counters["allocating_frames"] = static_cast<double>(allocatingFrames) / frames;
    state.counters["draw_lists_allocs_per_frame"] = static_cast<double>(collecting) / frames;
    state.counters["instances"] = static_cast<double>(list.instanceCount());
}
BENCHMARK(BM_CareerFrame_DrawLists)->Iterations(600)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

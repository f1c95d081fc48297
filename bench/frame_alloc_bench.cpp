// Heap allocations per frame of steady play: career level 1 driven by the scripted driver, and
// the endless run; each benchmark iteration runs one frame. Counted by the global allocation functions of
// this program, on every thread (a worker fetching the remote configuration counts too), so everything a
// frame does is seen: the engine's frame (components, physics and its contacts, routines, audio mixing) and
// what the renderer collects of it without a window, the 3D draw list (batches and their items) and the
// interface's draw list. The goal: nothing for the draw lists, and nothing for a frame without an event in it
// (`allocating_frames` is the share of frames that allocate at all).
#include <benchmark/benchmark.h>

#include <atomic>
#include <string_view>

#include "bench/AllocationCounter.h"
#include "content/GamePlayScene.h"
#include "content/RozarovEdazoScene.h"
#include "content/career/CareerDriver.h"
#include "game/career/GameManager.h"
#include "game/endless/myGameController.h"
#include "game/endless/myPlayerMoves.h"
#include "game/shell/MenuManager.h"
#include "platform/engine.h"
#include "platform/engine/WorkerRequests.h"
#include "platform/engine/World.h"
#include "platform/engine/ui/UISystem.h"
#include "platform/render/DrawList.h"
#include "tests/support/Harness.h"

using alloc_count::gAllocations;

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

// What happened in a frame that may allocate: a line in the log (an ad loaded or shown, a
// download answered), work pending on another thread (a download, a hosted-service call) at its
// start or end, another scene, objects made (each is a heap object).
struct FrameEvents {
    int logLines = 0;
    bool workerPending = false;
    bool sceneChanged = false;
    bool objectsMade = false;
    bool any() const { return logLines > 0 || workerPending || sceneChanged || objectsMade; }
};

std::atomic<int> gLogLines{0};

class EventProbe {
public:
    EventProbe() {
        engine::Log::SetSink([](const engine::LogLine&) { gLogLines.fetch_add(1); });
    }
    ~EventProbe() { engine::Log::SetSink({}); }
    void Begin() {
        gLogLines = 0;
        pendingAtStart_ = engine::WorkerRequests::pending() > 0;
        scene_ = engine::SceneManager::GetActiveScene();
        objects_ = engine::World::objectsVersion();
    }
    FrameEvents End() const {
        FrameEvents e;
        e.logLines = gLogLines.load();
        e.workerPending = pendingAtStart_ || engine::WorkerRequests::pending() > 0;
        e.sceneChanged = engine::SceneManager::GetActiveScene() != scene_;
        e.objectsMade = engine::World::objectsVersion() != objects_;
        return e;
    }

private:
    bool pendingAtStart_ = false;
    engine::Scene* scene_ = nullptr;
    uint64_t objects_ = 0;
};

bool gRecordSites = false;
constexpr double kEndlessStep = 0.02;  // one physics step per frame

// The figures every frame benchmark reports, from the frames it ran.
struct FrameTally {
    int64_t allocations = 0;
    int64_t allocatingFrames = 0;
    int64_t eventFrames = 0;
    int64_t quietAllocations = 0;  // in frames without an event
    int64_t quietAllocatingFrames = 0;

    void Add(int64_t allocs, const FrameEvents& e) {
        allocations += allocs;
        allocatingFrames += allocs > 0 ? 1 : 0;
        if (e.any()) {
            ++eventFrames;
        } else {
            quietAllocations += allocs;
            quietAllocatingFrames += allocs > 0 ? 1 : 0;
        }
        if (gRecordSites) alloc_count::FileFrame(e.any());
    }
    void Report(benchmark::State& state) const {
        const double frames = static_cast<double>(state.iterations());
        state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
        state.counters["allocating_frames"] = static_cast<double>(allocatingFrames) / frames;
        state.counters["event_frames"] = static_cast<double>(eventFrames) / frames;
        // The goal: both zero.
        state.counters["quiet_allocs"] = static_cast<double>(quietAllocations);
        state.counters["quiet_allocating_frames"] = static_cast<double>(quietAllocatingFrames);
        if (gRecordSites) {
            alloc_count::gRecording = false;
            alloc_count::Report(false, state.iterations() - eventFrames);
            alloc_count::Report(true, eventFrames);
        }
    }
};

void BM_CareerFrame_DrawLists(benchmark::State& state) {
    CareerSession session;
    render::DrawList list;
    list.Collect(engine::World::Get().objects());
    engine::UISystem& ui = engine::World::Get().GetSystem<engine::UISystem>();
    ui.BuildDrawList();
    EventProbe probe;
    FrameTally tally;
    int64_t collecting = 0;
    if (gRecordSites) alloc_count::StartRecording();
    for (auto _ : state) {
        probe.Begin();
        const int64_t frameStart = gAllocations.load();
        session.h.Frame();
        const int64_t collectStart = gAllocations.load();
        list.Collect(engine::World::Get().objects());
        ui.BuildDrawList();
        collecting += gAllocations.load() - collectStart;
        tally.Add(gAllocations.load() - frameStart, probe.End());
    }
    tally.Report(state);
    state.counters["draw_lists_allocs_per_frame"] =
        static_cast<double>(collecting) / static_cast<double>(state.iterations());
    state.counters["instances"] = static_cast<double>(list.instanceCount());
}
BENCHMARK(BM_CareerFrame_DrawLists)->Iterations(600)->Unit(benchmark::kMicrosecond);

// Steady endless play: the run at the density the checkpoints raise it to, the tank kept full
// so that the run goes on, every pickup placed once during the warm-up.
void BM_EndlessFrame(benchmark::State& state) {
    engine::testing::Harness h;
    h.SetBuildList({{"Start", [](engine::Scene&) {}},
                    {"Menu", [](engine::Scene&) {}},
                    {"Rozarov Edazo", content::BuildRozarovEdazo}});
    h.LoadScene("Rozarov Edazo");
    auto* runner = engine::FindObjectOfType<myPlayerMoves>();
    auto* gm = engine::FindObjectOfType<myGameController>();
    auto keep = [&] {
        gm->reFillTank();
        runner->canMove = true;
    };
    for (int f = 0; f < 3000; ++f) {
        keep();
        h.Frame(kEndlessStep);
    }
    EventProbe probe;
    FrameTally tally;
    if (gRecordSites) alloc_count::StartRecording();
    for (auto _ : state) {
        keep();
        probe.Begin();
        const int64_t frameStart = gAllocations.load();
        h.Frame(kEndlessStep);
        tally.Add(gAllocations.load() - frameStart, probe.End());
    }
    tally.Report(state);
}
BENCHMARK(BM_EndlessFrame)->Iterations(3000)->Unit(benchmark::kMicrosecond);

}  // namespace

// `--alloc_sites` prints where the measured frames allocated, those without an event first.
int main(int argc, char** argv) {
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::string_view(argv[i]) == "--alloc_sites")
            gRecordSites = true;
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "services/core/Singleton.h"
#include "services/runtime/TimeScaleHandlerData.h"

namespace Tarnwick::Quality {

// Runs callbacks on the main loop after a delay in real (unscaled) time, so that they still run
// while the game clock's time scale is 0, and so that results of services that report on other
// threads touch game state only on the main loop.
//
// `Run` may be called from any thread: it only appends to the locked inbox. Each frame the
// dispatcher moves the inbox behind its queue and scans the queue once, in queue order; entries
// queued while the scan runs (also by a running action) are examined in the same scan. Due
// entries run and leave the queue; the others are compacted in place, so a scan costs O(n).
class On0TimeScaleHandler : public Singleton<On0TimeScaleHandler> {
public:
    static constexpr const char* kObjectName = "On0TimeScaleHandler";

    // On the main loop as every singleton's; on another thread it only returns the dispatcher the
    // main loop registered (null before that), since creating objects is main-loop work.
    static On0TimeScaleHandler* Instance();

    // On the main loop the first call creates the dispatcher if there is none yet (as
    // `Instance()->Run(...)` does); other threads only queue.
    // Queues `action` for the next scan.
    static void Run(std::function<void()> action);
    // Queues `action` to run once `delay` real seconds have passed after the next scan.
    static void Run(float delay, std::function<void()> action);
    // Appends a prepared record; the other forms end here.
    static void Run(TimeScaleHandlerData _runnable);

    void Deactivate() {}

    // Changes whenever the world is reset (a new test): work that a worker thread began for an
    // earlier world compares it before queueing, so it cannot leak into the next one.
    static uint64_t Generation();

    void Update() override;
    void OnDestroy() override;
    ~On0TimeScaleHandler() override;

    // Entries waiting in the queue and the inbox (tests, benchmarks).
    size_t pendingCount() const;

protected:
    void OnSingletonAwake() override;

private:
    static void RunGuarded(std::function<void()>& action);

    std::vector<TimeScaleHandlerData> runnables;  // main loop only
};

}  // namespace Tarnwick::Quality

#include "services/runtime/On0TimeScaleHandler.h"

#include <atomic>
#include <exception>
#include <iterator>
#include <mutex>
#include <string>

#include "platform/engine/Log.h"
#include "platform/engine/MainThread.h"
#include "platform/engine/ResetRegistry.h"
#include "platform/engine/Time.h"
#include "platform/engine/api/CurrentWorld.h"

namespace Tarnwick::Quality {

namespace {

// The one locked structure of the service layer: what other threads (and running actions) queue
// until the next scan picks it up. Process-wide so that `Run` never has to resolve an object.
struct Inbox {
    std::mutex mutex;
    std::vector<TimeScaleHandlerData> entries;
};
Inbox& TheInbox() {
    static Inbox inbox;
    return inbox;
}

// The registered dispatcher as other threads see it (they must not resolve engine Refs).
std::atomic<On0TimeScaleHandler*> gPublished{nullptr};
std::atomic<uint64_t> gGeneration{1};

const bool kResetRegistered = engine::ResetRegistry::Add([] {
    gPublished.store(nullptr);
    gGeneration.fetch_add(1);
    std::vector<TimeScaleHandlerData> dropped;
    {
        std::lock_guard lock(TheInbox().mutex);
        dropped.swap(TheInbox().entries);
    }
    // Destroyed outside the lock: a destructor may queue again.
});

// Moves everything queued since the last look behind `queue`; false when nothing was there.
bool TakeInbox(std::vector<TimeScaleHandlerData>& queue) {
    Inbox& inbox = TheInbox();
    std::lock_guard lock(inbox.mutex);
    if (inbox.entries.empty()) return false;
    if (queue.empty()) {
        queue.swap(inbox.entries);
    } else {
        queue.insert(queue.end(), std::make_move_iterator(inbox.entries.begin()),
                     std::make_move_iterator(inbox.entries.end()));
        inbox.entries.clear();
    }
    return true;
}

double Now() {
    return engine::Time::realtimeSinceStartupAsDouble();
}

}  // namespace

On0TimeScaleHandler* On0TimeScaleHandler::Instance() {
    if (!engine::MainThread::IsMainThread()) return gPublished.load(std::memory_order_acquire);
    return Singleton::Instance();
}

void On0TimeScaleHandler::OnSingletonAwake() {
    gPublished.store(this, std::memory_order_release);
}

void On0TimeScaleHandler::OnDestroy() {
    On0TimeScaleHandler* self = this;
    gPublished.compare_exchange_strong(self, nullptr);
}

// A world torn down deletes objects without OnDestroy.
On0TimeScaleHandler::~On0TimeScaleHandler() {
    On0TimeScaleHandler* self = this;
    gPublished.compare_exchange_strong(self, nullptr);
}

void On0TimeScaleHandler::Run(std::function<void()> action) {
    Run(TimeScaleHandlerData(-10.0f, std::move(action)));
}

void On0TimeScaleHandler::Run(float delay, std::function<void()> action) {
    Run(TimeScaleHandlerData(delay, std::move(action)));
}

void On0TimeScaleHandler::Run(TimeScaleHandlerData _runnable) {
    // As `Instance()->Run(...)`: the first use on the main loop brings the dispatcher into being.
    if (!gPublished.load(std::memory_order_acquire) && engine::MainThread::IsMainThread() &&
        engine::CurrentWorld::Exists())  // not while a world is being torn down
        Instance();
    Inbox& inbox = TheInbox();
    std::lock_guard lock(inbox.mutex);
    inbox.entries.push_back(std::move(_runnable));
}

uint64_t On0TimeScaleHandler::Generation() {
    return gGeneration.load();
}

size_t On0TimeScaleHandler::pendingCount() const {
    Inbox& inbox = TheInbox();
    std::lock_guard lock(inbox.mutex);
    return runnables.size() + inbox.entries.size();
}

void On0TimeScaleHandler::RunGuarded(std::function<void()>& action) {
    try {
        action();
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("On0TimeScaleHandler: an action failed: ") + e.what());
    } catch (...) {
        engine::Log::Error("On0TimeScaleHandler: an action failed with an unknown error");
    }
}

void On0TimeScaleHandler::Update() {
    if (!IsRegisteredInstance()) return;
    TakeInbox(runnables);
    if (runnables.empty()) return;

    // `updI` walks the queue; `kept` is where the next entry that stays is moved to, so the
    // entries that stay keep their order and each entry is touched once.
    size_t updI = 0;
    size_t kept = 0;
    double now = Now();
    while (true) {
        if (updI == runnables.size() && !TakeInbox(runnables)) break;
        TimeScaleHandlerData& objUpd = runnables[updI++];
        if (objUpd.inisialTime == -1) objUpd.inisialTime = now + objUpd.remainingTime;
        if (objUpd.inisialTime < now) {
            std::function<void()> action = std::move(objUpd.action);
            objUpd.action = nullptr;
            if (action) {
                // An action may queue more (into the inbox, never into `runnables`), so no
                // reference into the queue is held across it.
                RunGuarded(action);
                now = Now();
            }
        } else {
            if (kept != updI - 1) runnables[kept] = std::move(objUpd);
            ++kept;
        }
    }
    runnables.resize(kept);
}

}  // namespace Tarnwick::Quality

/*
 * Drives each routine as a stack of coroutine frames owned by its entry. Start runs a routine up
 * to its first wait, and each Resume then continues those whose wait is over. The Stop methods
 * only mark entries, because a routine may stop itself while its frame is executing; Compact frees
 * marked and finished entries once they are no longer running.
 */
#include "platform/engine/RoutineScheduler.h"

#include <algorithm>
#include <exception>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Guarded.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"

namespace engine {

namespace {
// "Player.routine 'Blink'": the object that runs the routine, and the routine.
template <class Entry>
std::string RoutinePlace(const Entry& e) {
    const std::string owner = e.owner ? e.owner->name() : std::string("(destroyed object)");
    return owner + ".routine '" + e.name + "'";
}
}  // namespace

RoutineScheduler::~RoutineScheduler() {
    for (auto& e : entries_) DestroyStack(*e);
}

void RoutineScheduler::DestroyStack(Entry& e) {
    // Parent and child frames are destroyed separately, since awaiting a child released it from
    // the Routine that held it.
    for (auto h : e.stack)
        if (h) h.destroy();
    e.stack.clear();
}

RoutineId RoutineScheduler::Start(Behaviour* owner, Routine routine, std::string name) {
    // Ids are counted up from 1, so 0 can stand for a routine that was not started.
    if (!routine.valid()) return 0;
    auto e = std::make_unique<Entry>();
    e->id = ++nextId_;
    e->owner = Ref<Behaviour>(owner);
    e->object = owner ? owner->gameObject() : nullptr;
    e->name = std::move(name);
    e->stack.push_back(routine.release());
    Entry& ref = *e;
    entries_.push_back(std::move(e));
    RoutineId id = ref.id;
    // entries_ may grow while driving (a routine starting another); hold the entry by pointer.
    Drive(ref);
    return id;
}

void RoutineScheduler::Stop(RoutineId id) {
    for (auto& e : entries_)
        if (e->id == id && !e->stopped) {
            e->stopped = true;
            needsCompact_ = true;
        }
}

void RoutineScheduler::StopAllOf(const Behaviour* owner) {
    for (auto& e : entries_)
        if (!e->stopped && e->owner.get() == owner) {
            e->stopped = true;
            needsCompact_ = true;
        }
}

void RoutineScheduler::StopAllOfObject(const SceneObject* object) {
    for (auto& e : entries_)
        if (!e->stopped && e->object == object) {
            e->stopped = true;
            needsCompact_ = true;
        }
}

bool RoutineScheduler::Ready(const Entry& e) const {
    if (e.stack.empty()) return false;
    const RoutineWait& w = e.stack.back().promise().wait;
    switch (w.kind) {
        case RoutineWait::Kind::NextFrame:
            return Time::frameCount() > w.afterFrame;
        case RoutineWait::Kind::GameTime:
            // The tolerance absorbs rounding in the summed clock: with a deadline of 2.0, a time
            // of 1.9999995 is already due instead of costing another frame.
            return Time::timeAsDouble() + 1e-6 >= w.until;
        case RoutineWait::Kind::RealTime:
            return Time::realtimeSinceStartupAsDouble() + 1e-9 >= w.until;
        case RoutineWait::Kind::Predicate:
            return !w.ready || w.ready();
        case RoutineWait::Kind::Nested:
            return true;
    }
    return false;
}

void RoutineScheduler::Drive(Entry& e) {
    e.running = true;
    while (!e.stack.empty() && !e.stopped) {
        // Checked before every resume, so the body never continues on behalf of a destroyed owner.
        if (!e.owner) {
            e.stopped = true;
            break;
        }
        Routine::Handle h = e.stack.back();
        h.resume();
        // The routine was stopped during its own step; its frames are left for Compact.
        if (e.stopped) break;
        if (h.done()) {
            // Copied out first, because the promise is destroyed along with the frame.
            std::exception_ptr error = h.promise().error;
            h.destroy();
            e.stack.pop_back();
            if (error) {
                GuardedAt([&] { return RoutinePlace(e); }, [&] { std::rethrow_exception(error); });
                // An error in a child ends the whole stack; the awaiting parent is not resumed and
                // can't catch it.
                e.stopped = true;
                break;
            }
            continue;  // the awaiting parent resumes at once
        }
        RoutineWait& w = h.promise().wait;
        if (w.kind == RoutineWait::Kind::Nested) {
            auto child = Routine::Handle::from_address(w.nested.address());
            // The frame now belongs to the stack, so the wait must not keep a second handle to it.
            w.nested = {};
            e.stack.push_back(child);
            continue;  // run the child to its first wait
        }
        break;
    }
    e.running = false;
    if (e.stack.empty() || e.stopped) needsCompact_ = true;
}

void RoutineScheduler::Resume() {
    // Routines started during the scan have already run to their first wait in Start, so the count
    // is fixed here and they are left until the next scan.
    const size_t n = entries_.size();
    for (size_t i = 0; i < n && i < entries_.size(); ++i) {
        Entry* e = entries_[i].get();
        if (e->stopped || e->stack.empty() || e->running) continue;
        if (Ready(*e)) Drive(*e);
    }
    Compact();
}

void RoutineScheduler::Compact() {
    if (!needsCompact_) return;
    // Cleared before the work, so a stop requested while frames are being destroyed asks for
    // another pass.
    needsCompact_ = false;
    auto finished = [](const std::unique_ptr<Entry>& e) {
        return !e->running && (e->stopped || e->stack.empty());
    };
    for (auto& e : entries_)
        if (finished(e)) DestroyStack(*e);
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), finished), entries_.end());
}

}  // namespace engine

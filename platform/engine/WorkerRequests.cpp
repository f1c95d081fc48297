/*
 * Keeps one process-wide count of live tokens behind a mutex: constructing or copying a Token
 * raises it, destroying one lowers it, and the drop to zero wakes whoever sleeps in
 * WaitWhilePending.
 */
#include "platform/engine/WorkerRequests.h"

#include <condition_variable>
#include <mutex>

namespace engine {

namespace {
struct Pending {
    std::mutex mutex;
    std::condition_variable idle;
    size_t count = 0;
};

// Never destroyed: detached worker threads may still end requests while the process exits.
Pending& State() {
    static Pending* state = new Pending;
    return *state;
}

void Add() {
    std::lock_guard lock(State().mutex);
    ++State().count;
}
}  // namespace

WorkerRequests::Token::Token() {
    Add();
}
WorkerRequests::Token::Token(const Token&) {
    Add();
}

WorkerRequests::Token::~Token() {
    Pending& s = State();
    bool nowIdle = false;
    {
        std::lock_guard lock(s.mutex);
        // Decided under the lock, so that only the decrement reaching zero notifies; with two
        // tokens, the first to go leaves 1 and stays silent.
        nowIdle = --s.count == 0;
    }
    if (nowIdle) s.idle.notify_all();
}

size_t WorkerRequests::pending() {
    std::lock_guard lock(State().mutex);
    return State().count;
}

void WorkerRequests::WaitWhilePending(std::chrono::microseconds limit) {
    Pending& s = State();
    std::unique_lock lock(s.mutex);
    if (s.count == 0) return;
    s.idle.wait_for(lock, limit, [&] { return s.count == 0; });
}

}  // namespace engine

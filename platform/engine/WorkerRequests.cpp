/*
 * Keeps one process-wide list of pending work and lets the main loop sleep until that work ends or
 * its wait budget is spent. An entry joins the list when a token is made and leaves it when the
 * token's last copy dies, which also wakes the waiter. One mutex guards the list and the budgets.
 */
#include "platform/engine/WorkerRequests.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <vector>

namespace engine {

using Clock = std::chrono::steady_clock;

struct WorkerRequests::Token::Entry {
    explicit Entry(Budget b);
    ~Entry();
    Budget left;  // under the state's mutex
};

namespace {
struct Pending {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<WorkerRequests::Token::Entry*> entries;
};

// Never destroyed: detached worker threads may still end requests while the process exits.
Pending& State() {
    static Pending* state = new Pending;
    return *state;
}

bool AnyWaitedFor(const Pending& s) {
    return std::any_of(s.entries.begin(), s.entries.end(),
                       [](auto* e) { return e->left > Clock::duration::zero(); });
}
}  // namespace

WorkerRequests::Token::Entry::Entry(Budget b) : left(b) {
    std::lock_guard lock(State().mutex);
    State().entries.push_back(this);
}

WorkerRequests::Token::Entry::~Entry() {
    Pending& s = State();
    {
        std::lock_guard lock(s.mutex);
        std::erase(s.entries, this);
    }
    s.changed.notify_all();
}

WorkerRequests::Token::Token(Budget budget) : entry_(std::make_shared<Entry>(budget)) {}

size_t WorkerRequests::pending() {
    std::lock_guard lock(State().mutex);
    return State().entries.size();
}

void WorkerRequests::WaitWhilePending() {
    Pending& s = State();
    std::unique_lock lock(s.mutex);
    while (AnyWaitedFor(s)) {
        Budget shortest = Budget::max();
        for (auto* e : s.entries)
            if (e->left > Budget::zero()) shortest = std::min(shortest, e->left);
        const auto start = Clock::now();
        s.changed.wait_until(lock, start + shortest, [&] { return !AnyWaitedFor(s); });
        const Budget waited = Clock::now() - start;
        // Entries added during the wait are charged too, so a budget can fall below zero. With 2 s
        // and 5 s left and nothing finishing, the first round leaves 0 and 3, and the loop goes on
        // for the second entry.
        for (auto* e : s.entries) e->left -= waited;
    }
}

}  // namespace engine

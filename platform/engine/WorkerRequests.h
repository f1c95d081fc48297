#pragma once
#include <chrono>
#include <cstddef>
#include <memory>

namespace engine {

// Counts the work handed to other threads whose answer the main loop waits for (downloads,
// hosted-service calls, timed service tasks). The virtual-clock loops (--fast, the tests'
// harness) wait for it instead of sleeping every frame: while nothing is pending, frames run
// back to back, and an answer arrives at the same virtual moment however fast the machine.
//
// Each request has a wait budget: the wall time the clock may stand still for it in all, its
// own timeout and a little more, so that its timeout error is still waited for. A stalled
// transfer costs its timeout once; once its budget is spent the clock no longer waits for it.
class WorkerRequests {
public:
    using Budget = std::chrono::steady_clock::duration;
    // For work without a timeout of its own (timed service tasks, hosted-service calls).
    static constexpr Budget kDefaultBudget = std::chrono::seconds(30);
    // Added to a transfer's timeout: the time its failure takes to be posted.
    static constexpr Budget kAnswerMargin = std::chrono::seconds(1);

    // One pending request while alive; its copies stand for the same request (so it fits
    // std::function).
    class Token {
    public:
        explicit Token(Budget budget = kDefaultBudget);
        Token(const Token&) = default;
        Token& operator=(const Token&) = delete;
        ~Token() = default;

        struct Entry;

    private:
        std::shared_ptr<Entry> entry_;
    };

    static size_t pending();
    // Returns at once when nothing with budget left is pending; else once all such work is
    // done, or the smallest budget left has passed (charged to every request still pending).
    static void WaitWhilePending();
};

}  // namespace engine

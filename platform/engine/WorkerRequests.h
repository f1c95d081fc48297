#pragma once
#include <chrono>
#include <cstddef>

namespace engine {

// Counts the work handed to other threads whose answer the main loop waits for (downloads,
// hosted-service calls, timed service tasks). The virtual-clock loop waits for it instead of
// sleeping every frame: while nothing is pending, frames run back to back.
class WorkerRequests {
public:
    // One pending request while alive; a copy counts as one more (so it fits std::function).
    class Token {
    public:
        Token();
        Token(const Token&);
        Token& operator=(const Token&) = delete;
        ~Token();
    };

    static size_t pending();
    // Returns at once when nothing is pending, else once all is done or `limit` has passed.
    static void WaitWhilePending(std::chrono::microseconds limit);
};

}  // namespace engine

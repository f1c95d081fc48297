#pragma once
#include <functional>

namespace engine {

// Work handed to the main loop from other threads (platform internals); drained at the start
// of every frame, in the order posted.
class MainThread {
public:
    static void Post(std::function<void()> work);
    static void Drain();
    static void Clear();
    static bool IsMainThread();
    static void MarkCurrentAsMain();
};

}  // namespace engine

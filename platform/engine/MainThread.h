#pragma once
#include <functional>

namespace engine {

// Work handed to the main loop from other threads (platform internals); drained at the start
// of every frame, in the order posted. The queue belongs to the installed World: work posted
// when no world runs, or left when one ends, is dropped.
class MainThread {
public:
    static void Post(std::function<void()> work);
    static bool IsMainThread();
    static void MarkCurrentAsMain();
};

}  // namespace engine

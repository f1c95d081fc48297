#pragma once
#include <functional>

namespace engine {

// Process-wide state outside the World (static fields of components, static listener lists)
// registers a reset here; a fresh world for a test runs them all.
class ResetRegistry {
public:
    static bool Add(std::function<void()> reset);  // returns true, for static registration
    static void ResetAll();
};

}  // namespace engine

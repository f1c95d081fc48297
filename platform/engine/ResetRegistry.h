#pragma once
#include <functional>

namespace engine {

// Per-run state belongs to the World (its systems). The few statics that must stay statics
// (a component's static field or static event, a service singleton's instance) register their
// first value here once; they are all put back when a world ends, right after its teardown,
// so that every run, and every test, starts from the same state.
class ResetRegistry {
public:
    static bool Add(std::function<void()> reset);  // returns true, for static registration
    static void ResetAll();                        // called by the world's teardown only
};

}  // namespace engine

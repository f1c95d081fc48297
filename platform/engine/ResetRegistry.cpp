/*
 * Keeps reset hooks in one list and runs them in the order added; they stay registered for later
 * resets.
 */
#include "platform/engine/ResetRegistry.h"

#include <mutex>
#include <vector>

namespace engine {

namespace {
std::vector<std::function<void()>>& Hooks() {
    // A local static is built on first use, so Add also works during another file's static
    // initialisation.
    static std::vector<std::function<void()>> hooks;
    return hooks;
}
}  // namespace

bool ResetRegistry::Add(std::function<void()> reset) {
    Hooks().push_back(std::move(reset));
    return true;
}

void ResetRegistry::ResetAll() {
    for (auto& h : Hooks()) h();
}

}  // namespace engine

/*
 * Draws random integers from the current world's RandomState, so the same seed and the same order
 * of calls repeat a run's values.
 */
#include "platform/engine/Random.h"

#include <random>

#include "platform/engine/RandomState.h"
#include "platform/engine/api/CurrentWorld.h"

namespace engine {

namespace {
RandomState& State() {
    return CurrentWorld::System<RandomState>();
}
std::mt19937& Generator() {
    return State().engine;
}
}  // namespace

void Random::InitState(uint32_t seed) {
    State().seed = seed;
    Generator().seed(seed);
}

uint32_t Random::seed() {
    return State().seed;
}

uint32_t Random::EntropySeed() {
    return std::random_device{}();
}

int Random::Range(int lo, int hi) {
    // An empty or reversed range returns lo without advancing the generator.
    if (hi <= lo) return lo;
    return std::uniform_int_distribution<int>(lo, hi - 1)(Generator());
}

}  // namespace engine

#include "platform/engine/Random.h"

#include <random>

#include "platform/engine/World.h"

namespace engine {

namespace {
struct RandomState : System {
    uint32_t seed = 12345u;
    std::mt19937 engine{seed};
};
RandomState& S() { return World::Get().GetSystem<RandomState>(); }
std::mt19937& R() { return S().engine; }
}  // namespace

void Random::InitState(uint32_t seed) {
    S().seed = seed;
    R().seed(seed);
}

uint32_t Random::seed() { return S().seed; }

uint32_t Random::EntropySeed() { return std::random_device{}(); }

int Random::Range(int lo, int hi) {
    if (hi <= lo) return lo;
    return std::uniform_int_distribution<int>(lo, hi - 1)(R());
}

float Random::Range(float lo, float hi) {
    if (hi <= lo) return lo;
    return lo + (hi - lo) * value();
}

float Random::value() {
    return static_cast<float>(R()() - R().min()) / static_cast<float>(R().max() - R().min());
}

}  // namespace engine

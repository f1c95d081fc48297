#pragma once
#include <cstdint>

#include "platform/engine/System.h"

namespace engine {

// Seedable random ranges. Integer ranges exclude the upper bound; float ranges include it.
class Random {
public:
    static void InitState(uint32_t seed);
    // The seed of the last InitState (12345 when none was given), so a run can name it.
    static uint32_t seed();
    // A seed drawn from the operating system's entropy.
    static uint32_t EntropySeed();
    static int Range(int minInclusive, int maxExclusive);
};

}  // namespace engine

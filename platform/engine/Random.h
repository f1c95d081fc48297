#pragma once
#include <cstdint>

#include "platform/engine/System.h"

namespace engine {

// Seedable random ranges. Integer ranges exclude the upper bound; float ranges include it.
class Random {
public:
    static void InitState(uint32_t seed);
    static int Range(int minInclusive, int maxExclusive);
    static float Range(float minInclusive, float maxInclusive);
    static float value();  // 0..1 inclusive
};

}  // namespace engine

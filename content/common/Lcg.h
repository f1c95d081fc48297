#pragma once
#include <cstdint>

namespace content {

// A small deterministic generator for laying out scenery, so that a town or a city is the same
// on every run, build and platform, whatever the engine's random state.
struct Lcg {
    uint32_t state;
    float Next() {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
    }
    float Range(float lo, float hi) { return lo + (hi - lo) * Next(); }
};

}  // namespace content

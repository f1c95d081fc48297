#pragma once
#include <cstdint>
#include <random>

#include "platform/engine/System.h"

namespace engine {

// The generator behind Random for one run.
struct RandomState : System {
    uint32_t seed = 12345u;
    std::mt19937 engine{seed};
};

}  // namespace engine

#include "platform/engine/input/Handheld.h"

#include <atomic>

#include "platform/engine/ResetRegistry.h"

namespace engine {

namespace {
std::atomic<int> gVibrations{0};
const bool gReset = ResetRegistry::Add([] { gVibrations = 0; });
}  // namespace

void Handheld::Vibrate() {
    (void)gReset;
    ++gVibrations;
}

int Handheld::vibrationCount() {
    return gVibrations.load();
}

}  // namespace engine

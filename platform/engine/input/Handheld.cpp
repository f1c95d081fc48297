/*
 * Counts vibration calls in the installed world's state, so both methods need a world.
 */
#include "platform/engine/input/Handheld.h"

#include "platform/engine/EngineState.h"
#include "platform/engine/api/CurrentWorld.h"

namespace engine {

void Handheld::Vibrate() {
    ++CurrentWorld::State().vibrations;
}

int Handheld::vibrationCount() {
    return CurrentWorld::State().vibrations.load();
}

}  // namespace engine

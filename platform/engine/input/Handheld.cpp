/*
 * Counts vibrations in the current World's state, so the total belongs to that World.
 */
#include "platform/engine/input/Handheld.h"

#include "platform/engine/World.h"

namespace engine {

void Handheld::Vibrate() {
    ++World::Get().state().vibrations;
}

int Handheld::vibrationCount() {
    return World::Get().state().vibrations.load();
}

}  // namespace engine

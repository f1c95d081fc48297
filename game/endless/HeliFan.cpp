/*
 * Turns the object about its own z axis, one full turn every 36 frames.
 */
#include "game/endless/HeliFan.h"

#include "platform/engine/Transform.h"

void HeliFan::Update() {
    transform()->Rotate({0.0f, 0.0f, kDegreesPerFrame}, engine::Space::Self);
}

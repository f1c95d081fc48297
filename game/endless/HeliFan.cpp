/*
 * Spins the object about its own z axis, 600 degrees per second.
 */
#include "game/endless/HeliFan.h"

#include "game/endless/FrameStep.h"
#include "platform/engine/Transform.h"

void HeliFan::Update() {
    transform()->Rotate({0.0f, 0.0f, FrameStep::Of(kDegreesPerFrame)}, engine::Space::Self);
}

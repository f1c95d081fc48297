/*
 * Turns the object by speed times frame time, so the frame rate does not matter.
 */
#include "content/career/Spin.h"

#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"

namespace content::career {

void Spin::Update() {
    transform()->Rotate({0, degreesPerSecond * engine::Time::deltaTime(), 0}, engine::Space::World);
}

}  // namespace content::career

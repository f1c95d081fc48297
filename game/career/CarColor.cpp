#include "game/career/CarColor.h"

#include "platform/engine/MeshRenderer.h"
#include "platform/engine/Random.h"

void CarColor::Awake() {
    if (carTexture.empty()) return;  // nothing to draw from
    const int drawn = engine::Random::Range(0, static_cast<int>(carTexture.size()));
    // Each renderer holds its own texture reference, so recolouring one copy of a template
    // leaves the others as they are.
    for (auto& body : carBody) body->texture = carTexture[static_cast<size_t>(drawn)];
}

void CarColor::Start() {
    // Set by the scene; a missing one is named once here.
    RequiredEach(carBody, "carBody");
}

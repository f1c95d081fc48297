#pragma once
#include "platform/engine/Color.h"
#include "platform/engine/Vector3.h"

namespace engine {
class MeshRenderer;
class Transform;
}  // namespace engine

namespace content {

// The visible body of a traffic vehicle, built from primitives (every instance of a primitive
// shares one mesh, so a street full of them costs a handful of draw calls): a painted body,
// glass, bumpers, head and tail lights, and wheels with hubs; the trim stays as it is
// whatever the paint. Draw-only: the caller gives it
// the colliders its mode needs, sized from `extent`. The origin is on the ground under the
// vehicle's middle; it faces +z.
struct CarLook {
    enum class Type { Hatchback, Sedan, Van, Bus, Truck };

    engine::MeshRenderer* paint = nullptr;  // the one painted panel (a repaint gives it a new texture)
    engine::Vector3 extent;                 // width, height and length of the whole vehicle

    static CarLook Build(engine::Transform& root, Type type, engine::Color paintColor);
};

}  // namespace content

#pragma once
// People of the career city: the waiting passengers with their walking and boarding animation
// states, and the seated and driver figures of the rickshaw.
#include <string>

#include "platform/engine/Color.h"

namespace engine {
class Animator;
class SceneObject;
class Transform;
}  // namespace engine

namespace content::career {

// A standing figure (legs, body in `shirt`, head), feet at its origin, `height` tall.
engine::SceneObject* Figure(const std::string& name, engine::Transform* parent, engine::Color shirt,
                            float height = 1.7f);
// A seated figure (no legs below the seat), seat at its origin.
engine::SceneObject* SeatedFigure(const std::string& name, engine::Transform* parent, engine::Color shirt);
// The passenger's animation states: "Walk" (looping stride) and the two boarding states
// "EnterRickshawL" / "EnterRickshawR" (a turn toward the door). `figure` is the animated child.
void AddPassengerStates(engine::Animator& animator);

}  // namespace content::career

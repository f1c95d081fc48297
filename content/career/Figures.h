#pragma once
// People of the career city: the waiting passengers with their walking and boarding animation
// states, and the seated and driver figures of the rickshaw.
#include <optional>
#include <string>

#include "platform/engine/Color.h"
#include "platform/engine/Vector3.h"

namespace engine {
class Animator;
class SceneObject;
class Transform;
}  // namespace engine

namespace content::career {

// The rickshaw driver's shirt, in the city and on the endless road alike.
inline constexpr engine::Color kDriverShirt{0.9f, 0.85f, 0.7f};

// A standing figure (legs, body in `shirt`, head), feet at its origin, `height` tall.
engine::SceneObject* Figure(const std::string& name, engine::Transform* parent, engine::Color shirt,
                            float height = 1.7f);
// A seated figure, the top of its seat at its origin, facing +z; its hands reach for `hands`
// (a point in front of it, mirrored for the left hand), else rest on its knees.
engine::SceneObject* SeatedFigure(const std::string& name, engine::Transform* parent, engine::Color shirt,
                                  std::optional<engine::Vector3> hands = std::nullopt);
// The passenger's animation states: "Walk" (looping stride) and the two boarding states
// "EnterRickshawL" / "EnterRickshawR" (a turn toward the door). `figure` is the animated child.
void AddPassengerStates(engine::Animator& animator);

}  // namespace content::career

#pragma once
// Small builders for primitive scene geometry and trigger zones. Any scene builder can use them.
#include <string>

#include "platform/engine/Color.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/engine/Vector3.h"

namespace engine {
class BoxCollider;
class SceneObject;
class Transform;
}  // namespace engine

namespace content::shapes {

// An empty object at a local position.
engine::SceneObject* Node(const std::string& name, engine::Transform* parent, engine::Vector3 at = {},
                          bool active = true);
// An object that only draws a primitive of `size` (local units) at a local position.
engine::SceneObject* Shape(const std::string& name, engine::Transform* parent, engine::PrimitiveMesh mesh,
                           engine::Vector3 at, engine::Vector3 size, engine::Color color,
                           engine::Vector3 euler = {});
// A box that draws and collides (static unless under a Rigidbody).
engine::SceneObject* SolidBox(const std::string& name, engine::Transform* parent, engine::Vector3 at,
                              engine::Vector3 size, engine::Color color);
engine::BoxCollider* AddBox(engine::SceneObject* object, engine::Vector3 size, bool trigger,
                            engine::Vector3 center = {});
// A tagged trigger box.
engine::SceneObject* Zone(const std::string& name, const std::string& tag, engine::Transform* parent,
                          engine::Vector3 at, engine::Vector3 size, bool active = true);

}  // namespace content::shapes

#pragma once
// Small builders for the endless scene's primitive geometry and zones.
#include <string>

#include "platform/engine/Color.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Vector3.h"

namespace engine {
class BoxCollider;
}

namespace content::endless {

// An empty object at a local position.
engine::SceneObject* Node(const std::string& name, engine::Transform* parent, engine::Vector3 at = {},
                          bool active = true);
// A child that only draws a primitive.
engine::SceneObject* Shape(const std::string& name, engine::Transform* parent, engine::PrimitiveMesh mesh,
                           engine::Vector3 at, engine::Vector3 size, engine::Color color,
                           engine::Vector3 euler = {});
engine::BoxCollider* AddBox(engine::SceneObject* object, engine::Vector3 size, bool trigger,
                            engine::Vector3 center = {});
// A tagged trigger box.
engine::SceneObject* Zone(const std::string& name, const std::string& tag, engine::Transform* parent,
                          engine::Vector3 at, engine::Vector3 size, bool active = true);

}  // namespace content::endless

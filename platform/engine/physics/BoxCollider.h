#pragma once
// TEMPORARY stand-in until the physics branch is merged.
#include "platform/engine/physics/Collider.h"
namespace engine {
class BoxCollider : public Collider { public: Vector3 size = Vector3::one(); };
}

#pragma once
// TEMPORARY stand-in until the physics branch is merged.
#include "platform/engine/physics/Collider.h"
namespace engine {
class CapsuleCollider : public Collider { public: float radius = 0.5f; float height = 2.0f; };
}

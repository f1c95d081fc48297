#include "platform/engine/physics/Collider.h"

#include "platform/engine/SceneObject.h"
#include "platform/engine/physics/PhysicsDetail.h"
#include "platform/engine/physics/PhysicsSystem.h"
#include "platform/engine/physics/Rigidbody.h"

namespace engine {

Collider::Collider() {
    PhysicsSystem::Get().Track(*this);
}

Collider::Collider(const Collider& other)
    : Component(other), center_(other.center_), isTrigger_(other.isTrigger_), enabled_(other.enabled_) {
    PhysicsSystem::Get().Track(*this);
}

// The system normally forgets the collider in ComponentDestroyed; at world teardown it finds
// the orphaned state itself.
Collider::~Collider() {
    if (state_) state_->collider = nullptr;
}

void Collider::Changed() {
    if (state_) PhysicsSystem::Get().ColliderChanged(*state_);
}

Rigidbody* Collider::attachedRigidbody() const {
    SceneObject* o = gameObject();
    return o ? o->GetComponentInParent<Rigidbody>() : nullptr;
}

}  // namespace engine

/*
 * Static front for scene-wide physics: each call is passed on to the PhysicsSystem that Get
 * returns, and no state is kept here.
 */
#include "platform/engine/physics/Physics.h"

#include "platform/engine/physics/PhysicsSystem.h"

namespace engine {

void Physics::SetGravity(Vector3 g) {
    PhysicsSystem::Get().SetGravity(g);
}

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    PhysicsSystem::Get().IgnoreLayerCollision(layer1, layer2, ignore);
}
bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
    return PhysicsSystem::Get().IgnoresLayerCollision(layer1, layer2);
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance,
                      QueryTriggerInteraction triggers) {
    return PhysicsSystem::Get().Raycast(origin, direction, maxDistance, triggers, &hit);
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance,
                      QueryTriggerInteraction triggers) {
    // A null hit asks only whether the ray meets something; the system then skips filling in
    // point, normal and distance.
    return PhysicsSystem::Get().Raycast(origin, direction, maxDistance, triggers, nullptr);
}

}  // namespace engine

#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/Ref.h"
#include "platform/engine/System.h"
#include "platform/engine/Vector3.h"
#include "platform/engine/physics/Collision.h"
#include "platform/engine/physics/Physics.h"

class btCollisionObject;
class btDiscreteDynamicsWorld;
class btRigidBody;

namespace engine {

class Behaviour;
class Collider;
class Rigidbody;
class Transform;

namespace physics_detail {
struct BodyState;
struct ColliderState;
struct ContactPair;
struct Native;
}  // namespace physics_detail

// The Bullet world behind the physics components. Each physics step (after every FixedUpdate):
// 1. sync: bodies and colliders enter or leave the simulation as their objects are activated,
//    deactivated, enabled, disabled or destroyed; changed settings and shapes are rebuilt;
//    a transform written since the last step moves its body there (kinematic bodies always
//    follow their transform; dynamic ones are teleported and keep their velocity);
// 2. one Bullet step of the fixed length;
// 3. dynamic bodies write their poses back to their transforms;
// 4. contacts: OnTriggerEnter for new trigger pairs, OnTriggerStay for every overlapping pair
//    (the entering step included), OnTriggerExit for pairs that came apart, then
//    OnCollisionEnter for new solid contacts; pairs ordered by the colliders' creation order.
//    Each call goes to the live behaviours, overriding that moment, on the collider's object
//    and on its body's object. A pair whose collider left the simulation (disabled,
//    deactivated, destroyed) ends without OnTriggerExit.
// Nothing here depends on wall time or addresses, so equal inputs give equal runs.
class PhysicsSystem : public System {
public:
    PhysicsSystem();
    ~PhysicsSystem() override;

    static PhysicsSystem& Get();

    void FixedStep(float dt) override;
    void ComponentDestroyed(Component& c) override;

    void Track(Collider& c);
    void Track(Rigidbody& rb);
    void Untrack(Collider& c);
    void Untrack(Rigidbody& rb);

    // Brings the Bullet world up to date with the components and transforms (step 1 above).
    void Sync();

    // What the sync looks at: a collider whose settings changed, and the colliders at or below
    // a transform that was written or whose object's activity changed. Every other collider is
    // as the last sync left it, so the sync passes it over; when a body entered or left the
    // simulation, it looks at all of them.
    void ColliderChanged(physics_detail::ColliderState& c);
    void TransformChanged(Transform& t);

    Vector3 gravity() const { return gravity_; }
    void SetGravity(Vector3 g);
    void IgnoreLayerCollision(int layer1, int layer2, bool ignore);
    bool IgnoresLayerCollision(int layer1, int layer2) const;
    bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, QueryTriggerInteraction triggers,
                 RaycastHit* hit);

    // For the engine's own Bullet-side types (RaycastVehicle); inside the engine only.
    btDiscreteDynamicsWorld& dynamicsWorld();
    btRigidBody* NativeBody(Rigidbody& rb);  // null while the body is out of the simulation
    Collider* ColliderOf(const btCollisionObject* object, int childIndex) const;

    int64_t stepCount() const { return steps_; }
    int simulatedObjectCount() const;

private:
    friend struct physics_detail::BodyState;
    void SyncBody(physics_detail::BodyState& b);
    void SyncCollider(physics_detail::ColliderState& c);
    void SyncColliders();
    void MarkBelow(Transform& t);
    void Sync(bool beforeStep);
    // `boundsNow`: hand-moved bodies and riding triggers get their bounds at once, for a query;
    // before a step they are all active, and the step's own bounds update does it once.
    void SyncPoses(bool boundsNow);
    void RebuildCompound(physics_detail::BodyState& b);
    void AddBodyToWorld(physics_detail::BodyState& b);
    void ApplyMassProps(physics_detail::BodyState& b);
    void RemoveBodyFromWorld(physics_detail::BodyState& b);
    void RemoveColliderFromSimulation(physics_detail::ColliderState& c);
    void DetachChildren(physics_detail::BodyState& b);
    void DropPairsOf(const Collider* c);
    void WriteBack();
    void CollectContacts(std::vector<physics_detail::ContactPair>& out);
    void Dispatch(std::vector<physics_detail::ContactPair>& now);
    void Compact();

    std::unique_ptr<physics_detail::Native> native_;
    std::vector<std::unique_ptr<physics_detail::BodyState>> bodies_;         // creation order
    std::vector<std::unique_ptr<physics_detail::ColliderState>> colliders_;  // creation order
    std::vector<physics_detail::ColliderState*> changed_, syncing_;          // to look at next sync
    std::vector<Ref<Transform>> changedTransforms_;
    uint64_t scannedGeneration_ = 0;                  // body generation of the last look at every collider
    std::vector<physics_detail::ContactPair> pairs_;  // last step's pairs, sorted
    std::vector<physics_detail::ContactPair> scratchPairs_;  // storage for the next step's
    // Scratch of the contact step, kept so that steady steps reuse their storage: the points
    // Bullet reports (one per entry, before they are merged per pair), the merged points the
    // pairs index, and the events of one dispatch by kind, in the order they are delivered.
    struct RawContact;
    struct ContactEvent;
    std::vector<RawContact> rawContacts_;
    std::vector<ContactPoint> contactPoints_;
    std::vector<ContactEvent> enters_, stays_, exits_, collides_;
    std::vector<Ref<Behaviour>> receivers_;
    std::vector<ContactPoint> collisionContacts_;  // storage lent to each Collision dispatched
    Vector3 gravity_{0.0f, -9.81f, 0.0f};
    uint64_t bodyGeneration_ = 1;  // bumped when a body enters or leaves the simulation
    bool dirtyLists_ = false;
    int64_t steps_ = 0;
};

}  // namespace engine

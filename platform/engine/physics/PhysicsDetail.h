#pragma once
// Internal to the physics system: the Bullet side of bodies and colliders. Include only from
// platform/engine/physics/*.cpp; other targets use the public physics types (check-includes).
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/engine/Quaternion.h"
#include "platform/engine/Vector3.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Collision.h"

namespace engine {

class Rigidbody;

namespace physics_detail {

inline btVector3 ToBt(Vector3 v) {
    return {v.x, v.y, v.z};
}
inline Vector3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBt(Quaternion q) {
    return {q.x, q.y, q.z, q.w};
}
inline Quaternion FromBt(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}
inline btTransform ToBt(Vector3 p, Quaternion q) {
    return btTransform(ToBt(q), ToBt(p));
}

// What a Bullet collision object's user index says its user pointer is.
enum ObjectKind : int { kBodyObject = 1, kColliderObject = 2 };

struct BodyState;

struct ColliderState {
    Collider* collider = nullptr;  // null once the component is gone
    uint64_t order = 0;            // creation order of the component
    bool simulated = false;        // in the Bullet world, as an own object or a compound child
    bool trigger = false;          // as built
    BodyState* body = nullptr;     // body it is attached to while simulated
    ColliderShape shape;           // as built
    Vector3 scale;                 // as built
    Vector3 center;                // as placed
    std::unique_ptr<btCollisionShape> btShape;
    std::unique_ptr<btTriangleIndexVertexArray> meshArray;
    std::vector<btScalar> meshVertices;
    std::vector<int> meshIndices;
    std::unique_ptr<btCollisionObject> object;       // statics and triggers; null for compound children
    int childIndex = -1;                             // in the body's compound shape
    btTransform local = btTransform::getIdentity();  // pose relative to the body
    btTransform bodyPose;                            // body pose the trigger was last placed at
    bool placedOnBody = false;                       // bodyPose is valid
    uint64_t poseVersion = ~0ull;                    // transform version of the last pose (static colliders)
    uint64_t relativeVersion = ~0ull;  // own minus body transform version of the last local pose
    uint64_t attachVersion = ~0ull;    // transform version of the last body lookup
    uint64_t attachGeneration = 0;     // body generation of the last body lookup
    BodyState* attachCandidate = nullptr;
    bool warnedMeshOnBody = false;
    bool changed = false;  // listed for the next sync
};

struct BodyState {
    Rigidbody* rb = nullptr;  // null once the component is gone
    uint64_t order = 0;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;     // created when it first enters the simulation
    std::vector<ColliderState*> children;  // solid colliders, compound order
    std::vector<ColliderState*> triggers;  // trigger colliders riding on the body
    bool inWorld = false;
    bool childrenDirty = false;
    bool massDirty = true;
    // Settings as applied to Bullet.
    float mass = -1.0f;
    bool kinematic = false;
    bool gravity = true;
    uint32_t constraints = 0;
    uint64_t syncedVersion = ~0ull;  // transform version matching the Bullet pose
    std::optional<Vector3> movePosition;
    std::optional<Quaternion> moveRotation;
    Vector3 angularAcceleration;  // AddTorque(Acceleration) until the next step
    Vector3 stepVelocity;         // linear velocity going into the last step
};

struct ContactPair {
    Collider* a = nullptr;  // lower creation order
    Collider* b = nullptr;
    uint64_t orderA = 0, orderB = 0;
    bool trigger = false;
    // Solid pairs: their points, as seen from a, in the system's flat list of this step's
    // contact points (kept out of the pair, so that steady steps allocate nothing).
    uint32_t firstContact = 0, contactCount = 0;

    bool SameAs(const ContactPair& o) const {
        return orderA == o.orderA && orderB == o.orderB && trigger == o.trigger;
    }
    bool operator<(const ContactPair& o) const {
        if (orderA != o.orderA) return orderA < o.orderA;
        if (orderB != o.orderB) return orderB < o.orderB;
        return trigger < o.trigger;
    }
};

// Static colliders (no body) enter the broadphase in a group of their own that their mask
// leaves out, so that a pair of two is refused from the proxies alone, without a look at
// their owners: the broadphase asks about every overlapping pair at every step.
inline constexpr int kStaticGroup = btBroadphaseProxy::StaticFilter;
inline constexpr int kStaticMask = btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter;

// Pairs are only looked at when at least one side rides on a body, and never within one body.
// Also refuses the pairs of layers told to ignore each other (Physics::IgnoreLayerCollision): a
// body's solid colliders take the layer of the body's object, a static collider or a trigger
// the layer of its own.
struct OverlapFilter : btOverlapFilterCallback {
    static constexpr int kLayers = 32;
    uint32_t ignores[kLayers] = {};  // bit j of ignores[i]: layers i and j do not meet

    static const BodyState* OwnerOf(const btCollisionObject* o) {
        if (o->getUserIndex() == kBodyObject) return static_cast<const BodyState*>(o->getUserPointer());
        if (o->getUserIndex() == kColliderObject)
            return static_cast<const ColliderState*>(o->getUserPointer())->body;
        return nullptr;
    }
    static int LayerOf(const btCollisionObject* o);  // 0 for an object without a component
    bool Ignored(const btCollisionObject* o0, const btCollisionObject* o1) const {
        return (ignores[LayerOf(o0)] >> LayerOf(o1)) & 1u;
    }
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
            !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
            return false;
        auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
        auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
        // One static side (the masks refused two): the pair counts when the other has a body.
        if (p0->m_collisionFilterGroup & kStaticGroup) return OwnerOf(o1) != nullptr && !Ignored(o0, o1);
        if (p1->m_collisionFilterGroup & kStaticGroup) return OwnerOf(o0) != nullptr && !Ignored(o0, o1);
        const BodyState* b0 = OwnerOf(o0);
        const BodyState* b1 = OwnerOf(o1);
        if (!b0 && !b1) return false;
        return b0 != b1 && !Ignored(o0, o1);
    }
};

struct Native {
    OverlapFilter filter;  // outlives the world that points at it
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
};

}  // namespace physics_detail
}  // namespace engine

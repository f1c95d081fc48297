/*
 * Keeps a Bullet world in step with the scene's colliders and rigid bodies, and turns its contacts
 * into callbacks. Components and transforms only report changes; Sync applies them later, before a
 * step, a ray query or a request for the native body. FixedStep then runs in a fixed order: sync,
 * drag, one Bullet step, poses back to the transforms, contact collection, callbacks. Each
 * component has a state record linked both ways by raw pointers, so a record leaves the Bullet
 * world and all lists before it is freed. Transform version numbers tell outside writes from the
 * system's own.
 */
#include "platform/engine/physics/PhysicsSystem.h"

#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Check.h"
#include "platform/engine/Guarded.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/api/CurrentWorld.h"
#include "platform/engine/physics/PhysicsDetail.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/physics/TriangleMesh.h"

namespace engine {

using namespace physics_detail;

namespace {

// Solid contacts closer than this count as touching (Bullet keeps points a little apart too).
constexpr btScalar kTouchSlop = 0.01f;
// Bullet reads a mass of zero as "static", so a dynamic body with mass 0 or less is raised to this
// value and stays movable.
constexpr float kMinMass = 1e-7f;

// Radii and half sizes need magnitudes: a mirrored object with scale (-2, 1, 1) gets the same box
// or sphere as one with (2, 1, 1).
Vector3 AbsScale(const Transform& t) {
    Vector3 s = t.lossyScale();
    return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
}

// Looks at the object only. A component's own enabled flag is not part of the answer, so
// SyncCollider and Usable test that separately for colliders.
bool ActiveIn(const Component& c) {
    SceneObject* o = c.gameObject();
    return o && !o->isDestroyPending() && o->activeInHierarchy();
}

// World pose of a collider's shape: the object's pose with the scaled centre offset.
btTransform ShapePose(const Collider& c) {
    Transform* t = c.transform();
    return ToBt(t->TransformPoint(c.center()), t->rotation());
}

btTransform BodyPose(const Transform& t) {
    return ToBt(t.position(), t.rotation());
}

// Exact on purpose of the caller's shortcut: a collider even slightly off the body's origin must
// stay in the compound, which is what holds the offset.
bool IsIdentity(const btTransform& t) {
    return t.getOrigin() == btVector3(0, 0, 0) && t.getBasis() == btMatrix3x3::getIdentity();
}

// Compares without tolerance, so even the smallest movement of a body makes its triggers follow.
bool SamePose(const btTransform& a, const btTransform& b) {
    return a.getOrigin() == b.getOrigin() && a.getBasis()[0] == b.getBasis()[0] &&
           a.getBasis()[1] == b.getBasis()[1] && a.getBasis()[2] == b.getBasis()[2];
}

// Builds the Bullet shape with the scale already multiplied into its dimensions; null means there
// is nothing to collide with. For a mesh it also refills the vertex and index arrays in `c`, which
// the new shape reads for as long as it lives. The collider must therefore be out of the
// simulation before this is called again, as SyncCollider ensures.
std::unique_ptr<btCollisionShape> MakeShape(ColliderState& c, const ColliderShape& s, Vector3 scale) {
    auto maxOf = [](float a, float b) { return a > b ? a : b; };
    switch (s.kind) {
        case ColliderShape::Kind::Box: {
            // Bullet takes half extents: size (2, 4, 1) with scale (1, 0.5, 3) gives (1, 1, 1.5).
            Vector3 half = Vector3::Scale(s.size, scale) * 0.5f;
            half = {std::fabs(half.x), std::fabs(half.y), std::fabs(half.z)};
            auto box = std::make_unique<btBoxShape>(ToBt(half));
            // Thin boxes (road decals, zones) keep a margin below their half size.
            float smallest = std::min({half.x, half.y, half.z});
            // A smallest half size of 0.05 gives a margin of 0.01, and 0.004 would give 0.0008,
            // which is raised to 0.001. From 0.2 upwards the box keeps the margin Bullet gave it.
            if (smallest < 0.2f) box->setMargin(std::max(0.001f, smallest * 0.2f));
            return box;
        }
        case ColliderShape::Kind::Sphere:
            // A Bullet sphere cannot be stretched, so the largest axis decides: radius 0.5 under
            // scale (1, 3, 2) becomes 1.5.
            return std::make_unique<btSphereShape>(std::fabs(s.radius) *
                                                   maxOf(scale.x, maxOf(scale.y, scale.z)));
        case ColliderShape::Kind::Capsule: {
            // Direction 0 is the X axis, 2 is Z and any other value is Y. The length scales along
            // that axis, the radius with the larger of the two axes across it.
            float axisScale = s.direction == 0 ? scale.x : (s.direction == 2 ? scale.z : scale.y);
            float radialScale = s.direction == 0   ? maxOf(scale.y, scale.z)
                                : s.direction == 2 ? maxOf(scale.x, scale.y)
                                                   : maxOf(scale.x, scale.z);
            float r = std::fabs(s.radius) * radialScale;
            // Bullet's capsule height leaves out the round caps. Height 2 with radius 0.5 gives 1;
            // height 0.6 with the same radius would give -0.4 and is held at 0, which leaves a
            // sphere.
            float h = std::max(0.0f, std::fabs(s.height) * axisScale - 2.0f * r);
            if (s.direction == 0) return std::make_unique<btCapsuleShapeX>(r, h);
            if (s.direction == 2) return std::make_unique<btCapsuleShapeZ>(r, h);
            return std::make_unique<btCapsuleShape>(r, h);
        }
        case ColliderShape::Kind::Mesh: {
            // The pointer is not null here: SyncCollider turns a mesh collider without a mesh away
            // before it builds shapes.
            const TriangleMesh& m = *s.mesh;
            if (m.triangleCount() == 0 || m.vertices.empty()) return nullptr;
            c.meshVertices.clear();
            c.meshVertices.reserve(m.vertices.size() * 3);
            for (const Vector3& v : m.vertices) {
                c.meshVertices.push_back(v.x * scale.x);
                c.meshVertices.push_back(v.y * scale.y);
                c.meshVertices.push_back(v.z * scale.z);
            }
            c.meshIndices.clear();
            const int vertexCount = static_cast<int>(m.vertices.size());
            // Reads whole triples only, so 8 indices give two triangles and the last two numbers
            // are ignored. A triangle with an index outside the vertex list is dropped, as Bullet
            // would read past the array without checking.
            for (int i = 0; i + 2 < static_cast<int>(m.triangles.size()); i += 3) {
                int a = m.triangles[i], b = m.triangles[i + 1], d = m.triangles[i + 2];
                if (a < 0 || b < 0 || d < 0 || a >= vertexCount || b >= vertexCount || d >= vertexCount)
                    continue;
                c.meshIndices.insert(c.meshIndices.end(), {a, b, d});
            }
            if (c.meshIndices.empty()) return nullptr;
            // Bullet stores these pointers and copies nothing. The two vectors must not grow or be
            // cleared while a shape built on them is in the world.
            c.meshArray = std::make_unique<btTriangleIndexVertexArray>(
                static_cast<int>(c.meshIndices.size() / 3), c.meshIndices.data(), 3 * sizeof(int),
                vertexCount, c.meshVertices.data(), 3 * sizeof(btScalar));
            return std::make_unique<btBvhTriangleMeshShape>(c.meshArray.get(), true);
        }
    }
    return nullptr;
}

}  // namespace

// The contact step's scratch entries, complete before the constructor and destructor need them.
struct PhysicsSystem::RawContact {
    // One manifold point together with the pair it belongs to. Sorting these brings all points of
    // a pair next to each other, whichever manifolds they came from.
    ContactPair pair;
    ContactPoint point;
    uint32_t order = 0;  // as Bullet reported it: equal pairs keep their points in that order
    bool operator<(const RawContact& o) const {
        if (pair < o.pair) return true;
        if (o.pair < pair) return false;
        return order < o.order;
    }
};

// A callback to be made, copied out of the pair list. It holds Refs rather than pointers because
// an earlier callback may destroy either collider before this event's turn comes.
struct PhysicsSystem::ContactEvent {
    Ref<Collider> a, b;
    uint32_t firstContact = 0, contactCount = 0;  // solid contacts, seen from a
};

// ---------------------------------------------------------------- set-up

PhysicsSystem::PhysicsSystem() : native_(std::make_unique<Native>()) {
    // Bullet keeps only the address of the filter, which is why the filter and the world live in
    // the same Native object.
    native_->world.getPairCache()->setOverlapFilterCallback(&native_->filter);
    // With this off, a step refreshes the bounds of active objects only. Static colliders are kept
    // asleep and cost nothing here, but in return SyncCollider has to update their bounds itself
    // whenever they move.
    native_->world.setForceUpdateAllAabbs(false);
    // New pairs are found in one pass of the step over the moved proxies, not by a query of
    // both trees for each proxy as it moves: in dense traffic every car's own query met its
    // neighbours again, so the cost per car grew with the number of cars.
    native_->broadphase.m_deferedcollide = true;
    native_->world.setGravity(ToBt(gravity_));
}

PhysicsSystem::~PhysicsSystem() {
    btDiscreteDynamicsWorld& w = native_->world;
    // Everything leaves the world before the records that own the Bullet objects are freed. Going
    // from the last index down keeps the remaining indices valid while the array shrinks.
    for (int i = w.getNumCollisionObjects() - 1; i >= 0; --i)
        w.removeCollisionObject(w.getCollisionObjectArray()[i]);
    // Components may outlive the system. With a null state, a later Untrack returns at once and
    // does not touch a freed record.
    for (auto& b : bodies_)
        if (b && b->rb) b->rb->state_ = nullptr;
    for (auto& c : colliders_)
        if (c && c->collider) c->collider->state_ = nullptr;
    bodies_.clear();
    colliders_.clear();
}

PhysicsSystem& PhysicsSystem::Get() {
    return CurrentWorld::System<PhysicsSystem>();
}

btDiscreteDynamicsWorld& PhysicsSystem::dynamicsWorld() {
    return native_->world;
}

int PhysicsSystem::simulatedObjectCount() const {
    return native_->world.getNumCollisionObjects();
}

// Creates the record but puts nothing into the Bullet world yet; the collider is only listed for
// the next sync. Records sit behind unique_ptr because the component, the change list, the body
// lists and Bullet's user pointers all hold their addresses, which must survive growth of the
// vector.
void PhysicsSystem::Track(Collider& c) {
    auto s = std::make_unique<ColliderState>();
    s->collider = &c;
    s->order = c.creationOrder();
    c.state_ = s.get();
    ColliderChanged(*s);
    colliders_.push_back(std::move(s));
}

// The flag keeps a collider in the list at most once, however many times it changes between two
// syncs.
void PhysicsSystem::ColliderChanged(ColliderState& c) {
    if (c.changed) return;
    c.changed = true;
    changed_.push_back(&c);
}

// Only notes the transform. Which colliders sit on or below it is worked out once, in
// SyncColliders, so many writes in a row stay cheap.
void PhysicsSystem::TransformChanged(Transform& t) {
    changedTransforms_.emplace_back(&t);
}

// No Bullet body is made here; SyncBody creates it at the first sync that finds the component
// active.
void PhysicsSystem::Track(Rigidbody& rb) {
    auto s = std::make_unique<BodyState>();
    s->rb = &rb;
    s->order = rb.creationOrder();
    rb.state_ = s.get();
    bodies_.push_back(std::move(s));
}

void PhysicsSystem::Untrack(Collider& c) {
    ColliderState* s = c.state_;
    if (!s) return;
    // Must run while the record still knows its collider, since the remembered contact pairs are
    // dropped by that pointer. The record itself stays allocated with a null collider until
    // Compact frees it, because the change list may still refer to it.
    RemoveColliderFromSimulation(*s);
    s->collider = nullptr;
    c.state_ = nullptr;
    dirtyLists_ = true;
}

void PhysicsSystem::Untrack(Rigidbody& rb) {
    BodyState* s = rb.state_;
    if (!s) return;
    // Lets go of the colliders riding on the body before it leaves the world. They are looked at
    // again in the next sync, which may find them another body or make them static.
    RemoveBodyFromWorld(*s);
    s->rb = nullptr;
    rb.state_ = nullptr;
    dirtyLists_ = true;
}

void PhysicsSystem::ComponentDestroyed(Component& c) {
    if (auto* col = ComponentCast<Collider>(&c)) Untrack(*col);
    if (auto* rb = ComponentCast<Rigidbody>(&c)) Untrack(*rb);
}

// Frees the records whose component is gone. The order matters: the change list is cleaned first,
// as it holds raw pointers to the records, and colliders go before bodies, because taking a
// collider out may still edit the lists and compound of its body.
void PhysicsSystem::Compact() {
    if (!dirtyLists_) return;
    dirtyLists_ = false;
    changed_.erase(
        std::remove_if(changed_.begin(), changed_.end(), [](const ColliderState* c) { return !c->collider; }),
        changed_.end());
    // A component that vanished without ComponentDestroyed (only at teardown) leaves an orphan.
    for (auto& c : colliders_)
        if (c && !c->collider) {
            RemoveColliderFromSimulation(*c);
            c.reset();
        }
    for (auto& b : bodies_)
        if (b && !b->rb) {
            RemoveBodyFromWorld(*b);
            b.reset();
        }
    colliders_.erase(std::remove(colliders_.begin(), colliders_.end(), nullptr), colliders_.end());
    bodies_.erase(std::remove(bodies_.begin(), bodies_.end(), nullptr), bodies_.end());
}

int OverlapFilter::LayerOf(const btCollisionObject* o) {
    const Component* owner = nullptr;
    if (o->getUserIndex() == kBodyObject) owner = static_cast<const BodyState*>(o->getUserPointer())->rb;
    if (o->getUserIndex() == kColliderObject)
        owner = static_cast<const ColliderState*>(o->getUserPointer())->collider;
    const SceneObject* object = owner ? owner->gameObject() : nullptr;
    // A layer outside 0 to 31 counts as layer 0, which keeps both the table index and the bit
    // shift in Ignored within range.
    return object && object->layer >= 0 && object->layer < kLayers ? object->layer : 0;
}

void PhysicsSystem::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    if (!RICKSHAW_CHECK(
            layer1 >= 0 && layer1 < OverlapFilter::kLayers && layer2 >= 0 && layer2 < OverlapFilter::kLayers,
            "Physics::IgnoreLayerCollision: layers " + std::to_string(layer1) + " and " +
                std::to_string(layer2) + " are not both within 0..31"))
        return;
    uint32_t* ignores = native_->filter.ignores;
    // The table is kept symmetric, because Ignored reads only one of the two rows. For layers 3
    // and 5, row 3 gets bit 5 and row 5 gets bit 3; for two equal layers both writes touch the
    // same bit.
    const uint32_t bit1 = 1u << layer1, bit2 = 1u << layer2;
    ignores[layer1] = ignore ? ignores[layer1] | bit2 : ignores[layer1] & ~bit2;
    ignores[layer2] = ignore ? ignores[layer2] | bit1 : ignores[layer2] & ~bit1;
    if (!ignore) return;  // pairs that may meet again are found by the next step
    // Pairs already overlapping end now, as if they had come apart.
    struct Remove : btOverlapCallback {
        const OverlapFilter* filter;
        // Returning true makes Bullet remove the pair and its contacts. The pairs remembered from
        // the last step are left alone, so the next Dispatch finds the trigger pairs missing and
        // sends their exits.
        bool processOverlap(btBroadphasePair& pair) override {
            return filter->Ignored(static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject),
                                   static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject));
        }
    } remove;
    remove.filter = &native_->filter;
    native_->world.getPairCache()->processAllOverlappingPairs(&remove, &native_->dispatcher);
}

// Layers out of range are answered with false, without the report that the setter makes.
bool PhysicsSystem::IgnoresLayerCollision(int layer1, int layer2) const {
    if (layer1 < 0 || layer1 >= OverlapFilter::kLayers || layer2 < 0 || layer2 >= OverlapFilter::kLayers)
        return false;
    return (native_->filter.ignores[layer1] >> layer2) & 1u;
}

// The bodies are created with world gravity disabled, so setting it on the world does not reach
// them. Marking the mass dirty lets ApplyMassProps hand each one the new value at the next sync,
// which also wakes the sleeping dynamic ones.
void PhysicsSystem::SetGravity(Vector3 g) {
    gravity_ = g;
    native_->world.setGravity(ToBt(g));
    for (auto& b : bodies_)
        if (b && b->body) b->massDirty = true;
}

// ---------------------------------------------------------------- sync

void PhysicsSystem::Sync() {
    // The form for queries and native access: bounds are refreshed at once, since no step follows
    // to do it.
    Sync(false);
}

// Bodies come first, because a collider only attaches to a body already in the world. Compounds
// are rebuilt after all colliders have been handled, once per body rather than once per collider,
// and poses come last, when every trigger has its body and local pose.
void PhysicsSystem::Sync(bool beforeStep) {
    Compact();
    for (size_t i = 0; i < bodies_.size(); ++i)
        if (bodies_[i] && bodies_[i]->rb) SyncBody(*bodies_[i]);
    SyncColliders();
    for (auto& b : bodies_) {
        if (!b || !b->rb || !b->inWorld) continue;
        // The rebuild applies the mass too and clears massDirty, so the next line does not do it a
        // second time.
        if (b->childrenDirty) RebuildCompound(*b);
        if (b->massDirty) ApplyMassProps(*b);
    }
    SyncPoses(!beforeStep);
}

// Turns the reported transforms into marked colliders and syncs only those, unless a body has
// entered or left the world since the last scan; then all of them are looked at.
void PhysicsSystem::SyncColliders() {
    for (Ref<Transform>& r : changedTransforms_) {
        if (Transform* t = r.get()) {
            t->physicsReported_ = false;
            MarkBelow(*t);
        }
    }
    changedTransforms_.clear();
    // Works on a swapped-out list, so that a change reported during the sync goes into the other
    // list and waits for the next one. Clearing the flags before the work starts is what allows
    // such a collider to be listed again.
    syncing_.swap(changed_);
    for (ColliderState* c : syncing_) c->changed = false;
    if (bodyGeneration_ != scannedGeneration_) {
        // A body entered or left the simulation: any collider may ride on another one now.
        scannedGeneration_ = bodyGeneration_;
        for (size_t i = 0; i < colliders_.size(); ++i)
            if (colliders_[i] && colliders_[i]->collider) SyncCollider(*colliders_[i]);
    } else {
        // In creation order, as a look at every collider would meet them.
        std::sort(syncing_.begin(), syncing_.end(),
                  [](const ColliderState* a, const ColliderState* b) { return a->order < b->order; });
        for (ColliderState* c : syncing_)
            if (c->collider) SyncCollider(*c);
    }
    syncing_.clear();
}

// Marks the colliders on this object and below it. Branches not yet watched can be skipped:
// SyncCollider watches the whole chain above a collider at its first sync, and a collider still
// waiting for that sync was listed by Track.
void PhysicsSystem::MarkBelow(Transform& t) {
    if (SceneObject* o = t.gameObject())
        for (auto& comp : o->components())
            if (auto* col = ComponentCast<Collider>(comp.get()); col && col->state_)
                ColliderChanged(*col->state_);
    for (Transform* child : t.children())
        if (child->physicsWatched_) MarkBelow(*child);
}

// Brings the Bullet body in line with the component's settings, creating it on first use. The b
// fields hold what was last applied, so an unchanged body costs a few comparisons. An inactive
// component takes its body out of the world, but the body is kept for its return.
void PhysicsSystem::SyncBody(BodyState& b) {
    Rigidbody& rb = *b.rb;
    if (!ActiveIn(rb)) {
        if (b.inWorld) RemoveBodyFromWorld(b);
        return;
    }
    const float mass = std::max(kMinMass, rb.mass);
    // Set when the body has to be added to the world again, because Bullet sorts it as static,
    // kinematic or moving at that moment only.
    bool rejoin = false;
    if (!b.body) {
        b.compound = std::make_unique<btCompoundShape>(true, 0);
        // No motion state is given: SyncPoses and WriteBack carry the poses between the transform
        // and the body instead.
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, b.compound.get(), btVector3(0, 0, 0));
        info.m_friction = 0.6f;
        info.m_restitution = 0.0f;
        b.body = std::make_unique<btRigidBody>(info);
        b.body->setUserIndex(kBodyObject);
        b.body->setUserPointer(&b);
        b.body->setFlags(b.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        b.body->setWorldTransform(BodyPose(*rb.transform()));
        // Bullet works out a kinematic body's velocity from the distance between this pose and the
        // world pose. Starting them equal means no false velocity in the first step.
        b.body->setInterpolationWorldTransform(b.body->getWorldTransform());
        // Velocities that were set on the component before the Bullet body existed are waiting in
        // pending_.
        b.body->setLinearVelocity(ToBt(rb.pending_.velocity));
        b.body->setAngularVelocity(ToBt(rb.pending_.angularVelocity));
        b.kinematic = !rb.isKinematic;  // forces the flag set-up below
        rejoin = true;
    }
    if (rb.isKinematic != b.kinematic) {
        b.kinematic = rb.isKinematic;
        btRigidBody& body = *b.body;
        if (b.kinematic) {
            body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            // A kinematic body must never fall asleep. It also has to be forced awake again below,
            // since Bullet's plain setActivationState refuses to leave this state.
            body.forceActivationState(DISABLE_DEACTIVATION);
            // A body that is held still stays still when it is let go again.
            body.setLinearVelocity(btVector3(0, 0, 0));
            body.setAngularVelocity(btVector3(0, 0, 0));
        } else {
            body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
            body.forceActivationState(ACTIVE_TAG);
            body.setDeactivationTime(0);
        }
        b.massDirty = true;
        rejoin = true;
    }
    // The applied mass starts at -1, which the floor above can never produce, so the first sync
    // always sets it.
    if (mass != b.mass) {
        b.mass = mass;
        b.massDirty = true;
    }
    if (rb.useGravity != b.gravity) {
        b.gravity = rb.useGravity;
        b.massDirty = true;
    }
    if (rb.constraints != b.constraints || rejoin) {
        b.constraints = rb.constraints;
        // A frozen axis gets factor 0 and a free one 1: with only Y position frozen the linear
        // factor is (1, 0, 1), and forces and contacts no longer change the velocity along Y.
        auto f = [&](uint32_t bit) { return (b.constraints & bit) ? 0.0f : 1.0f; };
        b.body->setLinearFactor(btVector3(f(kFreezePositionX), f(kFreezePositionY), f(kFreezePositionZ)));
        b.body->setAngularFactor(btVector3(f(kFreezeRotationX), f(kFreezeRotationY), f(kFreezeRotationZ)));
    }
    if (rejoin || !b.inWorld) {
        if (b.inWorld) {
            native_->world.removeRigidBody(b.body.get());
            b.inWorld = false;
        }
        b.syncedVersion = ~0ull;  // take the transform's pose
        AddBodyToWorld(b);
    }
    if (b.rb->pending_.sleep) {
        b.rb->pending_.sleep = false;
        b.body->setActivationState(ISLAND_SLEEPING);
    }
}

// Mass and inertia go in before gravity, as Bullet multiplies gravity by the mass it holds at that
// time. Kinematic bodies get mass 0. A body without solid colliders gets zero inertia, which
// Bullet treats as infinite, so torques do not turn it.
void PhysicsSystem::ApplyMassProps(BodyState& b) {
    b.massDirty = false;
    btRigidBody& body = *b.body;
    if (b.kinematic) {
        body.setMassProps(0, btVector3(0, 0, 0));
    } else {
        btVector3 inertia(0, 0, 0);
        if (b.compound->getNumChildShapes() > 0) b.compound->calculateLocalInertia(b.mass, inertia);
        body.setMassProps(b.mass, inertia);
        body.activate(true);
    }
    body.updateInertiaTensor();
    // Bullet keeps gravity as a force, so it follows every mass change.
    body.setGravity(b.gravity && !b.kinematic ? ToBt(gravity_) : btVector3(0, 0, 0));
}

void PhysicsSystem::AddBodyToWorld(BodyState& b) {
    if (b.inWorld) return;
    // Bullet sorts bodies into static and moving when they are added: mass first.
    ApplyMassProps(b);
    // A body without solid colliders gets an empty mask: it still moves under gravity and forces
    // but meets nothing. RebuildCompound adds it again with the full mask once it has a collider.
    const bool empty = b.compound->getNumChildShapes() == 0;
    native_->world.addRigidBody(b.body.get(), btBroadphaseProxy::DefaultFilter,
                                empty ? 0 : btBroadphaseProxy::AllFilter);
    b.inWorld = true;
    // A new generation tells SyncColliders to look at every collider, since any of them may belong
    // to this body now.
    ++bodyGeneration_;
    // Pushes asked for before the body existed act now, once.
    Rigidbody::Pending& p = b.rb->pending_;
    if (!b.kinematic) {
        if (p.force.sqrMagnitude() > 0) b.body->applyCentralForce(ToBt(p.force));
        if (p.torque.sqrMagnitude() > 0) b.body->applyTorque(ToBt(p.torque));
        if (p.impulse.sqrMagnitude() > 0) b.body->applyCentralImpulse(ToBt(p.impulse));
        if (p.angularImpulse.sqrMagnitude() > 0) b.body->applyTorqueImpulse(ToBt(p.angularImpulse));
    }
    // Cleared for kinematic bodies as well: pushes asked for before such a body joined are
    // dropped, not saved for when it becomes dynamic.
    p.force = p.torque = p.impulse = p.angularImpulse = Vector3{};
}

// The Bullet body object survives for a later return. Move targets are forgotten, so an old one
// cannot shift the body when it comes back.
void PhysicsSystem::RemoveBodyFromWorld(BodyState& b) {
    DetachChildren(b);
    if (b.inWorld) {
        native_->world.removeRigidBody(b.body.get());
        b.inWorld = false;
        // Colliders cache the body they found. The new generation makes each repeat the search
        // before using that pointer, which may belong to a freed record by then.
        ++bodyGeneration_;
    }
    b.movePosition.reset();
    b.moveRotation.reset();
}

void PhysicsSystem::DetachChildren(BodyState& b) {
    // A copy is needed because each removal below erases the collider from the very lists being
    // walked.
    std::vector<ColliderState*> attached = b.children;
    attached.insert(attached.end(), b.triggers.begin(), b.triggers.end());
    for (ColliderState* c : attached) RemoveColliderFromSimulation(*c);
    if (b.compound) {
        while (b.compound->getNumChildShapes() > 0)
            b.compound->removeChildShapeByIndex(b.compound->getNumChildShapes() - 1);
        // Never left pointing at a collider's shape, which may be freed next.
        if (b.body) b.body->setCollisionShape(b.compound.get());
    }
    b.children.clear();
    b.triggers.clear();
    b.childrenDirty = false;
}

// Puts the body's solid colliders into its compound afresh and chooses the shape it collides with.
// The body leaves the world meanwhile, since both its bounds and its collision mask depend on the
// result.
void PhysicsSystem::RebuildCompound(BodyState& b) {
    b.childrenDirty = false;
    const bool wasIn = b.inWorld;
    if (wasIn) native_->world.removeRigidBody(b.body.get());
    while (b.compound->getNumChildShapes() > 0)
        b.compound->removeChildShapeByIndex(b.compound->getNumChildShapes() - 1);
    // The compound index of a shape and its place in children must agree, because SideOf uses
    // Bullet's child index to find the collider. Creation order also makes the result independent
    // of the order in which colliders were attached.
    std::sort(b.children.begin(), b.children.end(),
              [](const ColliderState* x, const ColliderState* y) { return x->order < y->order; });
    for (size_t i = 0; i < b.children.size(); ++i) {
        b.children[i]->childIndex = static_cast<int>(i);
        b.compound->addChildShape(b.children[i]->local, b.children[i]->btShape.get());
    }
    b.compound->recalculateLocalAabb();
    // A body of one convex collider at its own origin collides through that shape itself: the
    // compound around it would only add a layer to every contact test. Mass and inertia still
    // come from the compound, so both forms move alike.
    btCollisionShape* shape = b.compound.get();
    if (b.children.size() == 1 && b.children[0]->btShape->isConvex() && IsIdentity(b.children[0]->local))
        shape = b.children[0]->btShape.get();
    if (b.body->getCollisionShape() != shape) b.body->setCollisionShape(shape);
    ApplyMassProps(b);
    if (wasIn) {
        const bool empty = b.children.empty();
        native_->world.addRigidBody(b.body.get(), btBroadphaseProxy::DefaultFilter,
                                    empty ? 0 : btBroadphaseProxy::AllFilter);
    }
}

// Takes a collider out in whichever form it is in: as an object of its own (a static or a trigger)
// or as a child of a body's compound. The shape is kept, so a return without a change of size need
// not build it again. Its remembered pairs are dropped too, so no exit is sent for them, and a
// collider that comes back still overlapping counts as entering.
void PhysicsSystem::RemoveColliderFromSimulation(ColliderState& c) {
    if (c.simulated) {
        if (c.object) {
            native_->world.removeCollisionObject(c.object.get());
            c.object.reset();
            if (c.body) {
                auto& t = c.body->triggers;
                t.erase(std::remove(t.begin(), t.end(), &c), t.end());
            }
        } else if (c.body) {
            auto& ch = c.body->children;
            ch.erase(std::remove(ch.begin(), ch.end(), &c), ch.end());
            // The compound must not keep a shape this collider may free next.
            RebuildCompound(*c.body);
        }
    }
    c.simulated = false;
    c.body = nullptr;
    c.childIndex = -1;
    if (c.collider) DropPairsOf(c.collider);
}

// Brings one collider in line with its component. It first settles whether the collider takes part
// at all and which body carries it, then compares shape, scale, trigger flag and body with what
// was built. A difference there takes it out and puts it in again; a mere movement only updates
// its pose.
void PhysicsSystem::SyncCollider(ColliderState& c) {
    Collider& col = *c.collider;
    // Every transform above reports its writes from now on; the ancestors of a watched
    // transform are watched already (SetParent keeps it so).
    if (SceneObject* o = col.gameObject())
        for (Transform* p = o->transform(); p && !p->physicsWatched_; p = p->parent())
            p->physicsWatched_ = true;
    if (!col.enabled() || !ActiveIn(col)) {
        if (c.simulated) RemoveColliderFromSimulation(c);
        return;
    }
    Transform* t = col.transform();
    const uint64_t version = t->version();

    // The search up the hierarchy is repeated only after a transform write or when a body has
    // entered or left the world; otherwise its last answer still holds.
    if (c.attachGeneration != bodyGeneration_ || c.attachVersion != version) {
        c.attachGeneration = bodyGeneration_;
        c.attachVersion = version;
        c.attachCandidate = nullptr;
        for (Transform* p = t; p; p = p->parent()) {
            // The nearest Rigidbody decides, even when it is not in the world. The collider is
            // then static and does not attach to a body further up.
            if (auto* rb = p->gameObject()->GetComponent<Rigidbody>()) {
                if (rb->state_ && rb->state_->inWorld) c.attachCandidate = rb->state_;
                break;
            }
        }
    }
    BodyState* body = c.attachCandidate;
    const ColliderShape shape = col.shape();
    const bool trigger = col.isTrigger();

    // A mesh collider that has a body or lacks a mesh stays out of the simulation. The warning
    // comes once per collider, although this test runs at each of its syncs.
    if (shape.kind == ColliderShape::Kind::Mesh && (body || !shape.mesh)) {
        if (body && !c.warnedMeshOnBody) {
            c.warnedMeshOnBody = true;
            Log::Warning("MeshCollider on '" + col.name() +
                         "' rides on a Rigidbody; mesh colliders are static only");
        }
        if (c.simulated) RemoveColliderFromSimulation(c);
        return;
    }

    // Scale only changes with a transform write somewhere above.
    Vector3 scale = c.scale;
    const bool bodyMoved = body && body->syncedVersion != body->rb->transform()->version();
    if (!c.btShape || version != c.poseVersion || bodyMoved) scale = AbsScale(*t);
    const bool rebuildShape = !c.btShape || !(shape == c.shape) || !(scale == c.scale);
    const bool reattach = !c.simulated || body != c.body || trigger != c.trigger || rebuildShape;

    auto localPose = [&]() {
        Transform* bt = body->rb->transform();
        // On the body's own object the local rotation is exactly identity. Multiplying by the
        // inverse pose would leave rounding errors, and IsIdentity would then refuse the shortcut
        // for a single collider at the origin.
        if (bt == t)
            return btTransform(btQuaternion::getIdentity(),
                               ToBt(Vector3::Scale(col.center(), t->lossyScale())));
        return BodyPose(*bt).inverse() * ShapePose(col);
    };

    if (reattach) {
        if (c.simulated) RemoveColliderFromSimulation(c);
        if (rebuildShape) {
            // The old shape is out of the world by now, so it and its mesh arrays may be replaced.
            // A null result, such as an empty mesh, leaves the collider out; with no shape stored,
            // its next sync tries again.
            c.btShape = MakeShape(c, shape, scale);
            c.shape = shape;
            c.scale = scale;
            if (!c.btShape) return;
        }
        c.body = body;
        c.trigger = trigger;
        c.simulated = true;
        c.center = col.center();
        if (body) {
            c.local = localPose();
            c.relativeVersion = version - body->rb->transform()->version();
        }
        // A solid collider on a body gets no Bullet object of its own: it only joins the list, and
        // Sync rebuilds the compound afterwards. Triggers and static colliders do get one below.
        if (body && !trigger) {
            body->children.push_back(&c);
            body->childrenDirty = true;
        } else {
            c.object = std::make_unique<btCollisionObject>();
            c.object->setCollisionShape(c.btShape.get());
            c.object->setUserIndex(kColliderObject);
            c.object->setUserPointer(&c);
            // With this flag Bullet finds contacts but does not push anything apart, and
            // CollectContacts recognises trigger pairs by it. The trigger is kept awake because
            // Bullet skips pairs in which both sides sleep, so a resting body inside it is still
            // found.
            if (trigger) {
                c.object->setCollisionFlags(c.object->getCollisionFlags() |
                                            btCollisionObject::CF_NO_CONTACT_RESPONSE);
                c.object->forceActivationState(DISABLE_DEACTIVATION);
            } else {
                // Asleep for good: a static collider is left out of the bounds refresh of each
                // step, and is never the side that keeps a pair awake.
                c.object->forceActivationState(ISLAND_SLEEPING);
            }
            c.object->setFriction(0.6f);
            c.object->setWorldTransform(body ? body->body->getWorldTransform() * c.local : ShapePose(col));
            c.poseVersion = version;
            c.placedOnBody = false;
            if (body) body->triggers.push_back(&c);
            if (body)
                native_->world.addCollisionObject(c.object.get(), btBroadphaseProxy::DefaultFilter,
                                                  btBroadphaseProxy::AllFilter);
            else
                native_->world.addCollisionObject(c.object.get(), kStaticGroup, kStaticMask);
        }
        return;
    }

    // A moved centre counts as a transform write.
    const bool centreMoved = !(col.center() == c.center);
    c.center = col.center();
    if (body) {
        // When only the body is moved, both versions rise together and the difference stays: 15 -
        // 10 and 17 - 12 are both 5, so the local pose is kept. A write between body and collider
        // raises only the collider's version, say to 18, and the difference of 6 calls for a new
        // one.
        const uint64_t relative = version - body->rb->transform()->version();
        if (relative != c.relativeVersion || centreMoved) {
            c.relativeVersion = relative;
            c.local = localPose();
            c.placedOnBody = false;  // a trigger takes its new place at the next pose sync
            // Moves the child in place, without a rebuild. If a rebuild is due anyway it reads the
            // new local pose itself, and the child index may be out of date until then.
            if (!c.object && !body->childrenDirty && c.childIndex >= 0) {
                body->compound->updateChildTransform(c.childIndex, c.local, true);
                if (body->body->getCollisionShape() != body->compound.get() && !IsIdentity(c.local))
                    body->childrenDirty = true;  // off the body's origin: back into the compound
                else
                    native_->world.updateSingleAabb(body->body.get());
            }
        }
    } else if (version != c.poseVersion || centreMoved) {
        c.poseVersion = version;
        c.object->setWorldTransform(ShapePose(col));
        // A step does not refresh the bounds of sleeping objects, so without this a moved static
        // collider would still be looked for at its old place.
        native_->world.updateSingleAabb(c.object.get());
    }
}

// Carries outside changes of pose into Bullet: first transforms written by hand, then move
// requests, then the triggers riding on each body. With boundsNow false the coming step is left to
// refresh the bounds of the active objects.
void PhysicsSystem::SyncPoses(bool boundsNow) {
    for (auto& bp : bodies_) {
        if (!bp || !bp->rb || !bp->inWorld) continue;
        BodyState& b = *bp;
        btRigidBody& body = *b.body;
        Transform* t = b.rb->transform();
        const uint64_t version = t->version();
        // WriteBack stores the version after its own writes, so a difference here means someone
        // else has written the transform since.
        if (version != b.syncedVersion) {
            // Moved by hand: teleport, keeping the velocity of a dynamic body.
            body.setWorldTransform(BodyPose(*t));
            // Both poses jump together, so Bullet does not read a teleport of a kinematic body as
            // a very fast movement.
            body.setInterpolationWorldTransform(body.getWorldTransform());
            if (b.kinematic) {
                body.setInterpolationLinearVelocity(btVector3(0, 0, 0));
                body.setInterpolationAngularVelocity(btVector3(0, 0, 0));
            } else {
                body.activate(true);
            }
            if (boundsNow) native_->world.updateSingleAabb(&body);
            b.syncedVersion = version;
        }
        // A target without a position or rotation keeps that half of the current pose. For a
        // kinematic body the interpolation pose stays behind: a move of 0.1 in a step of 0.02 thus
        // gives a velocity of 5, which contacts can feel. Its targets are kept until WriteBack; a
        // dynamic body is simply placed there and its targets are cleared here.
        if (b.movePosition || b.moveRotation) {
            btTransform target = body.getWorldTransform();
            if (b.movePosition) target.setOrigin(ToBt(*b.movePosition));
            if (b.moveRotation) target.setRotation(ToBt(*b.moveRotation));
            if (b.kinematic) {
                body.setWorldTransform(target);  // Bullet derives the velocity from the move
            } else {
                body.setWorldTransform(target);
                body.setInterpolationWorldTransform(target);
                body.activate(true);
                b.movePosition.reset();
                b.moveRotation.reset();
            }
        }
        // Triggers riding on the body follow it only when it moved (or they moved on it), so
        // that a resting body's triggers cost nothing.
        const btTransform& pose = body.getWorldTransform();
        for (ColliderState* trig : b.triggers) {
            if (trig->placedOnBody && SamePose(trig->bodyPose, pose)) continue;
            trig->bodyPose = pose;
            trig->placedOnBody = true;
            trig->object->setWorldTransform(pose * trig->local);
            if (boundsNow) native_->world.updateSingleAabb(trig->object.get());
        }
    }
}

// ---------------------------------------------------------------- step

void PhysicsSystem::FixedStep(float dt) {
    Sync(true);
    for (auto& b : bodies_) {
        if (!b || !b->rb || !b->inWorld || b->kinematic) continue;
        btRigidBody& body = *b->body;
        // Saved before drag and before the contacts change it, and for sleeping bodies too, since
        // Dispatch needs the speed of impact.
        b->stepVelocity = FromBt(body.getLinearVelocity());
        if (!body.isActive()) continue;
        // With dt 0.02, a drag of 0.5 keeps 0.99 of the velocity. A drag of 60 would give -0.2,
        // which is held at 0: the body stops and does not turn back.
        const float drag = std::max(0.0f, 1.0f - dt * std::max(0.0f, b->rb->drag));
        const float angularDrag = std::max(0.0f, 1.0f - dt * std::max(0.0f, b->rb->angularDrag));
        if (drag != 1.0f) body.setLinearVelocity(body.getLinearVelocity() * drag);
        btVector3 w = body.getAngularVelocity();
        if (b->angularAcceleration.sqrMagnitude() > 0) {
            // An acceleration does not depend on mass, so it is added to the velocity directly.
            // The angular factor is 0 on frozen axes and keeps them still.
            w += ToBt(b->angularAcceleration * dt) * body.getAngularFactor();
            b->angularAcceleration = Vector3{};
        }
        body.setAngularVelocity(w * angularDrag);
    }
    // Zero sub-steps tells Bullet to take one step of exactly dt, with no division into fixed
    // steps and no time carried over.
    native_->world.stepSimulation(dt, 0, dt);
    ++steps_;
    WriteBack();
    // The pair list of two steps ago lends its storage to this step's.
    std::vector<ContactPair>& now = scratchPairs_;
    now.clear();
    CollectContacts(now);
    Dispatch(now);
}

// Copies the results of the step to the transforms. Sleeping bodies are skipped, so their
// transforms get no new version and nothing below them is synced again.
void PhysicsSystem::WriteBack() {
    for (auto& bp : bodies_) {
        if (!bp || !bp->rb || !bp->inWorld) continue;
        BodyState& b = *bp;
        Transform* t = b.rb->transform();
        if (b.kinematic) {
            // Takes the requested target itself rather than Bullet's pose, so the transform holds
            // exactly what was asked for.
            if (b.movePosition) t->SetPosition(*b.movePosition);
            if (b.moveRotation) t->SetRotation(*b.moveRotation);
            b.movePosition.reset();
            b.moveRotation.reset();
        } else {
            if (!b.body->isActive()) continue;
            const btTransform& pose = b.body->getWorldTransform();
            t->SetPosition(FromBt(pose.getOrigin()));
            t->SetRotation(FromBt(pose.getRotation()));
        }
        // Marks these writes as the system's own; otherwise the next SyncPoses would take them for
        // a teleport.
        b.syncedVersion = t->version();
    }
}

// ---------------------------------------------------------------- contacts

namespace {

struct Side {
    Collider* collider = nullptr;
    uint64_t order = 0;
    const BodyState* body = nullptr;
    bool trigger = false;
};

// Translates one side of a Bullet contact or ray hit into the collider behind it. A body's own
// shape may be standing in for its compound, and then the child index means nothing, so a single
// child is always taken; with several, an index out of range falls back to the first. Without
// solid colliders the collider stays null, and callers must check for that.
Side SideOf(const btCollisionObject* o, int childIndex) {
    Side s;
    if (o->getUserIndex() == kBodyObject) {
        auto* b = static_cast<const BodyState*>(o->getUserPointer());
        s.body = b;
        if (b->children.empty()) return s;
        int i = b->children.size() == 1 ? 0 : childIndex;
        if (i < 0 || i >= static_cast<int>(b->children.size())) i = 0;
        s.collider = b->children[i]->collider;
        s.order = b->children[i]->order;
    } else if (o->getUserIndex() == kColliderObject) {
        auto* c = static_cast<const ColliderState*>(o->getUserPointer());
        s.collider = c->collider;
        s.order = c->order;
        s.body = c->body;
        s.trigger = c->trigger;
    }
    return s;
}

bool Dynamic(const BodyState* b) {
    return b && !b->kinematic;
}

}  // namespace

// Reduces Bullet's manifolds to one sorted entry per pair of colliders, with the solid contact
// points in a shared flat list. One manifold can cover several pairs, and several manifolds one
// pair, so points are gathered singly and sorted first. `out` must come in empty.
void PhysicsSystem::CollectContacts(std::vector<ContactPair>& out) {
    btCollisionDispatcher& d = native_->dispatcher;
    std::vector<RawContact>& raw = rawContacts_;
    raw.clear();
    const int n = d.getNumManifolds();
    for (int m = 0; m < n; ++m) {
        btPersistentManifold* man = d.getManifoldByIndexInternal(m);
        const int points = man->getNumContacts();
        if (points == 0) continue;
        const btCollisionObject* o0 = man->getBody0();
        const btCollisionObject* o1 = man->getBody1();
        const bool triggerPair =
            (o0->getCollisionFlags() | o1->getCollisionFlags()) & btCollisionObject::CF_NO_CONTACT_RESPONSE;
        for (int p = 0; p < points; ++p) {
            const btManifoldPoint& pt = man->getContactPoint(p);
            // A trigger pair needs real overlap or touch, at distance 0 or less; a solid pair may
            // still be up to 0.01 apart.
            const btScalar limit = triggerPair ? btScalar(0) : kTouchSlop;
            if (pt.getDistance() > limit) continue;
            Side s0 = SideOf(o0, pt.m_index0);
            Side s1 = SideOf(o1, pt.m_index1);
            if (!s0.collider || !s1.collider) continue;
            // Solid contacts count only when at least one side is a dynamic body. A kinematic body
            // touching a static collider is therefore no collision, while trigger pairs are not
            // held to this.
            if (!triggerPair && !Dynamic(s0.body) && !Dynamic(s1.body)) continue;
            RawContact& r = raw.emplace_back();
            ContactPair& pair = r.pair;
            // The collider created first is always `a`. Bullet may report the same pair either way
            // round, and without a fixed order it would look like a new pair in the next step.
            const bool swap = s1.order < s0.order;
            const Side& a = swap ? s1 : s0;
            const Side& b = swap ? s0 : s1;
            pair.a = a.collider;
            pair.b = b.collider;
            pair.orderA = a.order;
            pair.orderB = b.order;
            pair.trigger = triggerPair;
            r.order = static_cast<uint32_t>(raw.size());
            if (!triggerPair) {
                // Bullet's normal points from body 1 towards body 0.
                Vector3 normal = FromBt(pt.m_normalWorldOnB);
                ContactPoint& cp = r.point;
                // The point is taken on the surface of `a`, which is Bullet's second object when
                // the sides were swapped; the normal is turned for the same reason.
                cp.point = FromBt(swap ? pt.getPositionWorldOnB() : pt.getPositionWorldOnA());
                cp.normal = swap ? -normal : normal;
                cp.separation = pt.getDistance();
                cp.thisCollider = pair.a;
                cp.otherCollider = pair.b;
            }
        }
    }
    std::sort(raw.begin(), raw.end());
    // One entry per pair, with the contact points of all its manifold points.
    contactPoints_.clear();
    for (const RawContact& r : raw) {
        // Equal pairs are neighbours after the sort, so looking at the last entry is enough. Solid
        // points of pairs (1,2), (1,2), (1,4) give two entries: the first starts at 0 with 2
        // points, the second at 2 with 1.
        if (out.empty() || !out.back().SameAs(r.pair)) {
            out.push_back(r.pair);
            out.back().firstContact = static_cast<uint32_t>(contactPoints_.size());
            out.back().contactCount = 0;
        }
        if (!r.pair.trigger) {
            contactPoints_.push_back(r.point);
            ++out.back().contactCount;
        }
    }
}

// Pairs hold raw pointers that the next Dispatch would read, so they must be gone before the
// collider is destroyed.
void PhysicsSystem::DropPairsOf(const Collider* c) {
    pairs_.erase(std::remove_if(pairs_.begin(), pairs_.end(),
                                [c](const ContactPair& p) { return p.a == c || p.b == c; }),
                 pairs_.end());
}

namespace {

// Asked when an event is delivered, not when it is listed, because callbacks in between can
// disable or destroy a collider.
bool Usable(const Ref<Collider>& r) {
    return r && r->enabled() && ActiveIn(*r);
}

Rigidbody* BodyOf(const Collider& c) {
    // The body the collider rides on in the simulation (not a search: a static collider under
    // an inactive body has none).
    return c.attachedRigidbody();
}

// The behaviours that hear about a contact of `self`: on its object, then on its body's object.
void Receivers(Collider& self, uint32_t moment, std::vector<Ref<Behaviour>>& out) {
    out.clear();
    SceneObject* objects[2] = {self.gameObject(), nullptr};
    // The body's object is added only when it is a different one, so a collider on the same object
    // as its body does not notify a behaviour twice.
    if (Rigidbody* rb = BodyOf(self); rb && rb->gameObject() != objects[0]) objects[1] = rb->gameObject();
    for (SceneObject* o : objects) {
        if (!o) continue;
        for (auto& comp : o->components())
            if (auto* b = ComponentCast<Behaviour>(comp.get()); b && (b->moments() & moment))
                out.emplace_back(b);
    }
}

}  // namespace

// Compares this step's pairs with the last step's and makes the callbacks. The event lists are
// members that are being walked while behaviours run, so a callback must not start another
// FixedStep. Ray queries are fine, as Sync leaves these lists alone.
void PhysicsSystem::Dispatch(std::vector<ContactPair>& now) {
    // Enter before stay before exit, then solid contacts; each kind in pair order.
    enters_.clear();
    stays_.clear();
    exits_.clear();
    collides_.clear();
    size_t i = 0, j = 0;
    while (i < now.size() || j < pairs_.size()) {
        // Both lists are sorted, so one walk is enough. With old trigger pairs (1,2), (1,3) and
        // new ones (1,3), (2,3), the first is an exit, the second a stay and the last an enter,
        // which is also listed as a stay. Solid pairs are reported only when new.
        if (j >= pairs_.size() || (i < now.size() && now[i] < pairs_[j])) {
            const ContactPair& p = now[i++];
            if (p.trigger) {
                enters_.push_back({p.a, p.b});
                stays_.push_back({p.a, p.b});
            } else {
                collides_.push_back({p.a, p.b, p.firstContact, p.contactCount});
            }
        } else if (i >= now.size() || pairs_[j] < now[i]) {
            const ContactPair& p = pairs_[j++];
            if (p.trigger) exits_.push_back({p.a, p.b});
        } else {
            if (now[i].trigger) stays_.push_back({now[i].a, now[i].b});
            ++i;
            ++j;
        }
    }
    // Done before the first callback, so a collider destroyed in one is dropped from the list that
    // the next step compares with. The events hold copies and are not disturbed.
    pairs_.swap(now);

    auto triggers = [this](std::vector<ContactEvent>& events, uint32_t moment, const char* name,
                           void (Behaviour::*call)(Collider&)) {
        for (ContactEvent& e : events) {
            for (int side = 0; side < 2; ++side) {
                Ref<Collider>& self = side == 0 ? e.a : e.b;
                Ref<Collider>& other = side == 0 ? e.b : e.a;
                // Either side being unusable ends the event for both, as each callback needs the
                // two colliders.
                if (!Usable(self) || !Usable(other)) break;
                Receivers(*self, moment, receivers_);
                for (auto& r : receivers_) {
                    // Tested again for each receiver, since the one before may have destroyed or
                    // disabled it, or destroyed the other collider.
                    if (!r || !r->isActiveAndEnabled() || !other) continue;
                    Collider& o = *other;
                    Guarded(*r, name, [&] { ((*r).*call)(o); });
                }
            }
        }
    };
    triggers(enters_, kMomentTriggerEnter, "OnTriggerEnter", &Behaviour::OnTriggerEnter);
    triggers(stays_, kMomentTriggerStay, "OnTriggerStay", &Behaviour::OnTriggerStay);
    triggers(exits_, kMomentTriggerExit, "OnTriggerExit", &Behaviour::OnTriggerExit);

    // Velocity going into the step that found the contact: the impact, not the bounce.
    auto velocityOf = [](Collider& c) {
        // A static collider, or one whose body is not in the world, counts as standing still. A
        // ball falling at -5 onto a fixed floor thus sees a relative velocity of -5 along Y, and
        // the floor's side sees +5.
        Rigidbody* rb = BodyOf(c);
        if (!rb || !rb->state_ || !rb->state_->inWorld) return Vector3{};
        return rb->state_->kinematic ? rb->velocity() : rb->state_->stepVelocity;
    };
    for (ContactEvent& e : collides_) {
        for (int side = 0; side < 2; ++side) {
            Ref<Collider>& self = side == 0 ? e.a : e.b;
            Ref<Collider>& other = side == 0 ? e.b : e.a;
            if (!Usable(self) || !Usable(other)) break;
            Receivers(*self, kMomentCollisionEnter, receivers_);
            if (receivers_.empty()) continue;
            // The contact list's storage is the system's, kept from one collision to the next.
            Collision collision;
            collision.contacts.swap(collisionContacts_);
            collision.contacts.clear();
            collision.collider = other.get();
            collision.rigidbody = BodyOf(*other);
            collision.relativeVelocity = velocityOf(*self) - velocityOf(*other);
            for (uint32_t k = 0; k < e.contactCount; ++k) {
                // Points are stored as seen from `a`. For the second side the copy is turned
                // round, with the normal reversed and the two colliders exchanged, while position
                // and separation stay the same.
                ContactPoint seen = contactPoints_[e.firstContact + k];
                if (side == 1) {
                    seen.normal = -seen.normal;
                    std::swap(seen.thisCollider, seen.otherCollider);
                }
                collision.contacts.push_back(seen);
            }
            for (auto& r : receivers_) {
                if (!r || !r->isActiveAndEnabled() || !other) continue;
                Guarded(*r, "OnCollisionEnter", [&] { r->OnCollisionEnter(collision); });
            }
            // Hands the storage back for the next collision, which ends this one's contacts; a
            // behaviour that wants to keep them has to copy them during the call.
            collisionContacts_.swap(collision.contacts);
        }
    }
}

// ---------------------------------------------------------------- queries

namespace {

struct RayCallback : btCollisionWorld::ClosestRayResultCallback {
    RayCallback(const btVector3& from, const btVector3& to, bool triggers)
        : ClosestRayResultCallback(from, to), includeTriggers(triggers) {}
    // Replaces Bullet's test of groups and masks, so neither the static group nor ignored layers
    // hide anything from a ray. Only objects that belong to a known body or collider can be hit.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (o->getUserIndex() != kBodyObject && o->getUserIndex() != kColliderObject) return false;
        return includeTriggers || !(o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        // Bullet reports a hit only if it is nearer than the last one, so the index left at the
        // end belongs to the nearest hit. It is the child number for a compound and -1 when the
        // shape has no parts.
        childIndex = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
    }
    bool includeTriggers;
    int childIndex = -1;
};

}  // namespace

bool PhysicsSystem::Raycast(Vector3 origin, Vector3 direction, float maxDistance,
                            QueryTriggerInteraction triggers, RaycastHit* hit) {
    Vector3 dir = direction.normalized();
    // Rejects a direction without length, and written this way it also rejects a distance that is
    // not a number.
    if (dir.sqrMagnitude() == 0 || !(maxDistance > 0)) return false;
    // Applies all changes made since the last step, so a collider that was just moved or added is
    // already found in its new place.
    Sync();
    // The default distance is infinite, but Bullet needs a finite end point, so rays reach
    // 1,000,000 units at most.
    const float length = std::min(maxDistance, 1e6f);
    btVector3 from = ToBt(origin), to = ToBt(origin + dir * length);
    RayCallback cb(from, to, triggers == QueryTriggerInteraction::Collide);
    native_->world.rayTest(from, to, cb);
    if (!cb.hasHit()) return false;
    if (hit) {
        hit->point = FromBt(cb.m_hitPointWorld);
        hit->normal = FromBt(cb.m_hitNormalWorld.normalized());
        // The fraction is relative to the length actually used: 0.25 of a ray of 40 is a distance
        // of 10.
        hit->distance = cb.m_closestHitFraction * length;
        hit->collider = ColliderOf(cb.m_collisionObject, cb.childIndex);
    }
    return true;
}

// Syncs first, so a Rigidbody added just before already has its Bullet body. The result is null
// while the component is inactive or no longer tracked.
btRigidBody* PhysicsSystem::NativeBody(Rigidbody& rb) {
    Sync();
    BodyState* s = rb.state_;
    return s && s->inWorld ? s->body.get() : nullptr;
}

Collider* PhysicsSystem::ColliderOf(const btCollisionObject* object, int childIndex) const {
    if (!object) return nullptr;
    return SideOf(object, childIndex).collider;
}

}  // namespace engine

/*
 * Drives a wheeled vehicle by hanging Bullet's raycast vehicle on an existing chassis body, with
 * rays instead of wheel bodies. Create needs the chassis in the simulation; it registers the
 * vehicle as an action of the physics world, so each Bullet step casts the wheel rays and applies
 * suspension, engine and brake forces. SetWheel stores inputs for the coming steps, and the query
 * methods read the wheel state that the last step or PoseWheel left.
 */
#include "platform/engine/physics/RaycastVehicle.h"

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include "platform/engine/Ref.h"
#include "platform/engine/physics/PhysicsDetail.h"
#include "platform/engine/physics/PhysicsSystem.h"
#include "platform/engine/physics/Rigidbody.h"

namespace engine {

using physics_detail::FromBt;
using physics_detail::ToBt;

namespace {

// Wheel rays see solid geometry only: not the vehicle itself, not trigger zones.
class WheelRaycaster : public btVehicleRaycaster {
public:
    WheelRaycaster(btDynamicsWorld* world, const btCollisionObject* self) : world_(world), self_(self) {}

    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
        struct Callback : btCollisionWorld::ClosestRayResultCallback {
            Callback(const btVector3& f, const btVector3& t, const btCollisionObject* s)
                : ClosestRayResultCallback(f, t), self(s) {}
            // Replaces Bullet's group and mask test without calling it, so collision filters play
            // no part in wheel rays.
            bool needsCollision(btBroadphaseProxy* proxy) const override {
                auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
                return o != self && !(o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE);
            }
            const btCollisionObject* self;
        } cb(from, to, self_);
        world_->rayTest(from, to, cb);
        if (!cb.hasHit()) return nullptr;
        result.m_hitPointInWorld = cb.m_hitPointWorld;
        result.m_hitNormalInWorld = cb.m_hitNormalWorld.normalized();
        // A fraction of the from-to segment, not a length: a hit 0.5 along a ray 2 long gives
        // 0.25.
        result.m_distFraction = cb.m_closestHitFraction;
        // Bullet's vehicle only tests this pointer for null to tell a hit from a miss.
        return const_cast<btCollisionObject*>(cb.m_collisionObject);
    }

private:
    btDynamicsWorld* world_;
    const btCollisionObject* self_;
};

}  // namespace

// Member order matters: the vehicle holds a raw pointer to the raycaster, and reverse destruction
// frees the vehicle first.
struct RaycastVehicle::Native {
    btDiscreteDynamicsWorld* world = nullptr;
    Ref<Rigidbody> chassis;
    std::unique_ptr<WheelRaycaster> raycaster;
    btRaycastVehicle::btVehicleTuning tuning;
    std::unique_ptr<btRaycastVehicle> vehicle;

    // The world keeps a raw pointer to the action, so it must be removed before the vehicle is
    // freed.
    ~Native() {
        if (world && vehicle) world->removeAction(vehicle.get());
    }
};

std::unique_ptr<RaycastVehicle> RaycastVehicle::Create(Rigidbody& chassis, const Tuning& tuning,
                                                       const std::vector<WheelSetup>& wheels) {
    PhysicsSystem& physics = PhysicsSystem::Get();
    btRigidBody* body = physics.NativeBody(chassis);
    if (!body) return nullptr;  // out of the simulation: the caller tries again later
    auto n = std::make_unique<Native>();
    n->world = &physics.dynamicsWorld();
    n->chassis = &chassis;
    n->raycaster = std::make_unique<WheelRaycaster>(n->world, body);
    n->tuning.m_suspensionStiffness = tuning.suspensionStiffness;
    n->tuning.m_suspensionCompression = tuning.suspensionCompression;
    n->tuning.m_suspensionDamping = tuning.suspensionDamping;
    // In centimetres, unlike the rest length: with a rest length of 0.6, a value of 50 lets the
    // suspension range from 0.1 to 1.1.
    n->tuning.m_maxSuspensionTravelCm = tuning.maxSuspensionTravelCm;
    n->tuning.m_frictionSlip = tuning.frictionSlip;
    n->tuning.m_maxSuspensionForce = tuning.maxSuspensionForce;
    n->vehicle = std::make_unique<btRaycastVehicle>(n->tuning, body, n->raycaster.get());
    // Axis indices for right, up and forward: X, Y and Z. The wheel direction below, -Y, points
    // down to match.
    n->vehicle->setCoordinateSystem(0, 1, 2);
    for (const WheelSetup& w : wheels) {
        // The reference points into the vehicle's wheel array, which the next addWheel may
        // reallocate, so it is used only within this pass. Wheel indices follow the order of
        // `wheels`.
        btWheelInfo& info = n->vehicle->addWheel(ToBt(w.connection), btVector3(0, -1, 0), btVector3(-1, 0, 0),
                                                 w.restLength, w.radius, n->tuning, w.steered);
        info.m_rollInfluence = w.rollInfluence;
    }
    // Setting an engine force does not wake a sleeping body, so the chassis is kept from falling
    // asleep.
    body->setActivationState(DISABLE_DEACTIVATION);
    n->world->addAction(n->vehicle.get());
    return std::unique_ptr<RaycastVehicle>(new RaycastVehicle(std::move(n)));
}

RaycastVehicle::RaycastVehicle(std::unique_ptr<Native> native) : native_(std::move(native)) {}
RaycastVehicle::~RaycastVehicle() = default;

Rigidbody* RaycastVehicle::chassis() const {
    return native_->chassis.get();
}

int RaycastVehicle::wheelCount() const {
    return native_->vehicle->getNumWheels();
}

// The values stay in force until the next call. `wheel` must be from 0 to wheelCount() - 1.
void RaycastVehicle::SetWheel(int wheel, float engineForce, float brakeImpulse, float steeringRadians) {
    btRaycastVehicle& v = *native_->vehicle;
    v.applyEngineForce(engineForce, wheel);
    v.setBrake(brakeImpulse, wheel);
    v.setSteeringValue(steeringRadians, wheel);
}

bool RaycastVehicle::InContact(int wheel) const {
    return native_->vehicle->getWheelInfo(wheel).m_raycastInfo.m_isInContact;
}

Vector3 RaycastVehicle::WheelPosition(int wheel) const {
    return FromBt(native_->vehicle->getWheelInfo(wheel).m_worldTransform.getOrigin());
}

void RaycastVehicle::PoseWheel(int wheel, Vector3* position, Quaternion* rotation) {
    btRaycastVehicle& v = *native_->vehicle;
    // Bullet clears the contact flag when it poses a wheel; the flag belongs to the step.
    btWheelInfo& info = v.getWheelInfo(wheel);
    const bool contact = info.m_raycastInfo.m_isInContact;
    // `true` takes the chassis pose from its motion state rather than the raw simulation
    // transform. The result overwrites the stored wheel transform, so WheelPosition returns it too
    // until the next update.
    v.updateWheelTransform(wheel, true);
    info.m_raycastInfo.m_isInContact = contact;
    const btTransform& t = info.m_worldTransform;
    *position = FromBt(t.getOrigin());
    *rotation = FromBt(t.getRotation());
}

}  // namespace engine

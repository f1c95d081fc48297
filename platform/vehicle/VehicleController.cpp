/*
 * Wraps a Bullet raycast vehicle around the object's Rigidbody. EnsureNative builds the Bullet
 * side when it is missing or the Rigidbody has changed, and OnDisable drops it. FixedUpdate turns
 * the input into engine force, brake impulse and steering per wheel, which Bullet applies when it
 * runs the vehicle as a world action. LateUpdate then poses the visible wheels, forks, handlebar
 * and body from the result. Index i means the same wheel in the wheels list and in Bullet, so that
 * list must keep its order and length while the native vehicle exists.
 */
#include "platform/vehicle/VehicleController.h"

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/Mathf.h"
#include "platform/engine/Quaternion.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/physics/PhysicsDetail.h"
#include "platform/engine/physics/PhysicsSystem.h"
#include "platform/engine/physics/Rigidbody.h"

namespace vehicle {

using engine::physics_detail::FromBt;
using engine::physics_detail::ToBt;

namespace {

constexpr float kReverseDelay = 0.3f;  // seconds at a standstill with the brake held

// Wheel rays see solid geometry only: not the vehicle itself, not trigger zones.
class WheelRaycaster : public btVehicleRaycaster {
public:
    WheelRaycaster(btDynamicsWorld* world, const btCollisionObject* self) : world_(world), self_(self) {}

    // Bullet calls this for a wheel's suspension ray. Null means the wheel hangs in the air;
    // otherwise the hit fraction gives the compressed length of the suspension.
    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
        struct Callback : btCollisionWorld::ClosestRayResultCallback {
            Callback(const btVector3& f, const btVector3& t, const btCollisionObject* s)
                : ClosestRayResultCallback(f, t), self(s) {}
            // This replaces the base class's test of collision groups and masks, so those have no
            // say in what a wheel can stand on.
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
        result.m_distFraction = cb.m_closestHitFraction;
        return const_cast<btCollisionObject*>(cb.m_collisionObject);
    }

private:
    btDynamicsWorld* world_;
    const btCollisionObject* self_;
};

}  // namespace

// Owns the Bullet objects of one vehicle; the world and chassis pointers are borrowed. The
// raycaster is declared before the vehicle because the vehicle keeps a raw pointer to it, and
// members are destroyed in reverse order.
struct NativeVehicle {
    btDiscreteDynamicsWorld* world = nullptr;
    btRigidBody* chassis = nullptr;
    engine::Ref<engine::Rigidbody> rb;
    std::unique_ptr<WheelRaycaster> raycaster;
    btRaycastVehicle::btVehicleTuning tuning;
    std::unique_ptr<btRaycastVehicle> vehicle;

    // The body runs before the members are destroyed, so the world lets go of the action while it
    // still exists.
    ~NativeVehicle() {
        if (world && vehicle) world->removeAction(vehicle.get());
    }
};

// Copies the settings and the engine state but not the native vehicle, which belongs to one
// Rigidbody; the copy builds its own in EnsureNative. Steering angle, body roll and the reverse
// timer start from zero. A new setting has to be added to this list, or copies will silently get
// its default.
VehicleController::VehicleController(const VehicleController& o)
    : Behaviour(o),
      input(o.input),
      canControl(o.canControl),
      useFuelConsumption(o.useFuelConsumption),
      fuelTank(o.fuelTank),
      autoReverse(o.autoReverse),
      model(o.model),
      templateIndex(o.templateIndex),
      wheels(o.wheels),
      body(o.body),
      handlebar(o.handlebar),
      maxBodyRoll(o.maxBodyRoll),
      suspensionRestLength(o.suspensionRestLength),
      suspensionStiffness(o.suspensionStiffness),
      engineRunning_(o.engineRunning_) {}

// These are defined here, where NativeVehicle is complete, because unique_ptr needs the whole type
// to delete it.
VehicleController::VehicleController() = default;
VehicleController::~VehicleController() = default;

engine::Rigidbody* VehicleController::rigidbody() const {
    return GetComponent<engine::Rigidbody>();
}

float VehicleController::forwardSpeed() const {
    engine::Rigidbody* rb = rigidbody();
    return rb ? engine::Vector3::Dot(rb->velocity(), transform()->forward()) : 0.0f;
}

// Over the ground: the suspension's last push shows as a small vertical velocity between
// steps even at rest, so the component along the vehicle's up axis is left out.
float VehicleController::speed() const {
    engine::Rigidbody* rb = rigidbody();
    if (!rb) return 0.0f;
    engine::Vector3 v = rb->velocity();
    engine::Vector3 up = transform()->up();
    return (v - up * engine::Vector3::Dot(v, up)).magnitude() * 3.6f;
}

// Reads the contact flags of the last physics step, which LateUpdate takes care to preserve.
// Without a native vehicle the answer is false.
bool VehicleController::IsGrounded() const {
    if (!native_) return false;
    for (int i = 0; i < native_->vehicle->getNumWheels(); ++i)
        if (native_->vehicle->getWheelInfo(i).m_raycastInfo.m_isInContact) return true;
    return false;
}

void VehicleController::OnEnable() {
    EnsureNative();
}

void VehicleController::OnDisable() {
    DropNative();
}

void VehicleController::DropNative() {
    native_.reset();
}

// Cheap when the native vehicle already fits the current Rigidbody, so FixedUpdate can call it at
// each step and pick up a body that wasn't ready in OnEnable. Grip, suspension settings and wheel
// geometry are read only while building; later changes to them wait for a rebuild. False means
// there is nothing to drive.
bool VehicleController::EnsureNative() {
    engine::Rigidbody* rb = rigidbody();
    if (native_ && native_->rb == rb && rb) return true;
    DropNative();
    if (!rb || wheels.empty()) return false;
    engine::PhysicsSystem& physics = engine::PhysicsSystem::Get();
    btRigidBody* chassis = physics.NativeBody(*rb);
    if (!chassis) return false;

    auto n = std::make_unique<NativeVehicle>();
    n->world = &physics.dynamicsWorld();
    n->chassis = chassis;
    n->rb = rb;
    n->raycaster = std::make_unique<WheelRaycaster>(n->world, chassis);
    n->tuning.m_suspensionStiffness = suspensionStiffness;
    // Critical damping is 2 * sqrt(stiffness). Compression uses 0.3 of it and rebound 0.5: at
    // stiffness 24 that gives about 2.9 and 4.9.
    n->tuning.m_suspensionCompression = 0.3f * 2.0f * std::sqrt(suspensionStiffness);
    n->tuning.m_suspensionDamping = 0.5f * 2.0f * std::sqrt(suspensionStiffness);
    // Bullet wants this one in centimetres: 0.25 becomes 25.
    n->tuning.m_maxSuspensionTravelCm = suspensionRestLength * 100.0f;
    n->tuning.m_frictionSlip = model.grip;
    // A single wheel may push with up to four times the vehicle's weight, about 13,700 N at 350
    // kg.
    n->tuning.m_maxSuspensionForce = model.mass * 9.81f * 4.0f;
    n->vehicle = std::make_unique<btRaycastVehicle>(n->tuning, chassis, n->raycaster.get());
    // Axis indices for right, up and forward: x, y and z.
    n->vehicle->setCoordinateSystem(0, 1, 2);
    for (const Wheel& w : wheels) {
        // The suspension points down. With the axle along -x, Bullet's rolling direction (up cross
        // axle) comes out as +z, the vehicle's nose.
        btWheelInfo& info = n->vehicle->addWheel(ToBt(w.connection), btVector3(0, -1, 0), btVector3(-1, 0, 0),
                                                 suspensionRestLength, w.radius, n->tuning, w.steered);
        // Sideways tyre forces act close to the height of the centre of mass, so hard cornering
        // hardly tips the vehicle.
        info.m_rollInfluence = 0.05f;
    }
    // A chassis that fell asleep at a standstill would not respond to engine force, so Bullet is
    // told never to deactivate it.
    chassis->setActivationState(DISABLE_DEACTIVATION);
    n->world->addAction(n->vehicle.get());
    native_ = std::move(n);
    return true;
}

void VehicleController::FixedUpdate() {
    if (!EnsureNative()) return;
    engine::Rigidbody* rb = rigidbody();
    btRaycastVehicle& v = *native_->vehicle;
    const float dt = engine::Time::fixedDeltaTime();
    const bool held = rb->isKinematic;
    // Without control, or while the body is kinematic, the step runs on empty input instead of
    // returning, so steering still centres and brakes are still set.
    VehicleInput in = canControl && !held ? input : VehicleInput{};
    const float throttleIn = std::clamp(in.throttle, 0.0f, 1.0f);
    const float brakeIn = std::clamp(in.brake, 0.0f, 1.0f);

    // An empty tank switches the engine off for good; refilling alone doesn't restart it.
    if (useFuelConsumption && fuelTank <= 0) {
        fuelTank = 0;
        KillEngine();
    }
    const bool pulling = engineRunning_ && (!useFuelConsumption || fuelTank > 0);
    const float fwd = forwardSpeed();
    const float top = std::max(1.0f, model.topSpeedKmh / 3.6f);
    const int count = v.getNumWheels();
    int drivenCount = 0;
    for (const Wheel& w : wheels) drivenCount += w.driven ? 1 : 0;
    // At least 1, as the engine force is divided by it.
    drivenCount = std::max(1, drivenCount);

    float engineForce = 0;
    float brake = 0;  // deceleration asked for, m/s^2
    float throttleUsed = 0;
    if (pulling && throttleIn > 0) {
        // Force fades with the square of the speed: 75% is left at half the top speed and none at
        // the top. Rolling backwards counts as zero, so the throttle then pulls fully.
        const float r = std::clamp(fwd / top, 0.0f, 1.0f);
        engineForce = model.engineForce * throttleIn * (1.0f - r * r);
        throttleUsed = throttleIn;
    }
    // Reverse only once the brake has held the vehicle at a standstill for a moment.
    const bool standing = std::fabs(fwd) < 0.2f || fwd < 0;
    // Rolling backwards counts as standing; otherwise reversing would reset the timer as soon as
    // it passed 0.2 m/s. Releasing the brake resets it.
    reverseWait_ = brakeIn > 0 && standing ? reverseWait_ + dt : 0.0f;
    if (brakeIn > 0) {
        if (reverseWait_ < kReverseDelay || !autoReverse || !pulling || throttleIn > 0) {
            brake = model.brakeDeceleration * brakeIn;
        } else {
            // Held brake at a standstill: reverse, slower than forward.
            const float r = std::clamp(-fwd / (top * 0.3f), 0.0f, 1.0f);
            // Half the forward force, fading out at 30% of the top speed: with 55 km/h forward,
            // reverse ends at 16.5 km/h.
            engineForce = -model.engineForce * 0.5f * brakeIn * (1.0f - r * r);
            throttleUsed = brakeIn;
        }
    } else if (engineForce == 0) {
        brake = 0.4f;  // rolling resistance while coasting
    }
    if (!canControl) brake = model.brakeDeceleration;  // parked

    // Bullet's brake is an impulse limit per wheel and step.
    const float brakeImpulse = model.mass * brake * dt / std::max(1, count);
    const float handbrakeImpulse = model.mass * model.brakeDeceleration * dt / std::max(1, count);
    // The limit shrinks with speed to 40% at the top: 32 degrees becomes 12.8.
    const float steerLimit =
        model.maxSteerAngle * (1.0f - 0.6f * std::clamp(std::fabs(fwd) / top, 0.0f, 1.0f));
    const float steerTarget = std::clamp(in.steer, -1.0f, 1.0f) * steerLimit;
    // The wheels turn at no more than 180 degrees per second, so going from centre to 32 degrees
    // takes about 0.18 s.
    steerAngle_ = engine::Mathf::MoveTowards(steerAngle_, steerTarget, 180.0f * dt);
    for (int i = 0; i < count; ++i) {
        const Wheel& w = wheels[i];
        v.applyEngineForce(w.driven ? engineForce / drivenCount : 0.0f, i);
        float b = brakeImpulse;
        // The handbrake replaces the foot brake's share on unsteered wheels only, so the front
        // wheel keeps its grip for steering.
        if (in.handbrake && !w.steered) b = handbrakeImpulse;
        v.setBrake(b, i);
        v.setSteeringValue(w.steered ? steerAngle_ * engine::Mathf::Deg2Rad : 0.0f, i);
    }
    if (engineForce != 0 || steerTarget != 0) rb->WakeUp();

    // Burns in proportion to the pedal, in reverse too; idling and coasting cost nothing. At 0.01
    // per second a full tank lasts 100 s of full throttle.
    if (useFuelConsumption && engineRunning_ && throttleUsed > 0)
        fuelTank = std::max(0.0f, fuelTank - model.fuelPerSecond * throttleUsed * dt);
}

void VehicleController::LateUpdate() {
    if (!native_) return;
    btRaycastVehicle& v = *native_->vehicle;
    for (int i = 0; i < v.getNumWheels() && i < static_cast<int>(wheels.size()); ++i) {
        engine::Transform* visual = wheels[i].visual.get();
        if (!visual) continue;
        PoseFork(i);
        // Bullet clears the contact flag when it poses a wheel; the flag belongs to the step.
        btWheelInfo& info = v.getWheelInfo(i);
        const bool contact = info.m_raycastInfo.m_isInContact;
        // True asks for the interpolated chassis pose, which keeps the wheels from jittering
        // against the body between physics steps.
        v.updateWheelTransform(i, true);
        info.m_raycastInfo.m_isInContact = contact;
        const btTransform& t = v.getWheelInfo(i).m_worldTransform;
        visual->SetPositionAndRotation(FromBt(t.getOrigin()), FromBt(t.getRotation()));
    }
    if (engine::Transform* bar = handlebar.get()) bar->SetLocalEulerAngles({0, steerAngle_, 0});
    PoseBody();
}

// The fork stands on the wheel's centre turned by the steering alone; the wheel's own pose
// carries its spin as well.
void VehicleController::PoseFork(int i) {
    engine::Transform* fork = wheels[i].fork.get();
    if (!fork) return;
    const btWheelInfo& info = native_->vehicle->getWheelInfo(i);
    const float steer = wheels[i].steered ? steerAngle_ : 0.0f;
    fork->SetPositionAndRotation(FromBt(info.m_worldTransform.getOrigin()),
                                 transform()->rotation() * engine::Quaternion::Euler(0, steer, 0));
}

// The body rolls away from the turn by the sideways pull of the turn (v^2 tan(steer) / wheelbase),
// a few degrees at most, easing towards it.
void VehicleController::PoseBody() {
    engine::Transform* b = body.get();
    if (!b || wheels.empty()) return;
    // The wheelbase is measured between the foremost and rearmost wheels, whatever their order in
    // the list.
    float front = wheels.front().connection.z, back = front;
    for (const Wheel& w : wheels) {
        front = std::max(front, w.connection.z);
        back = std::min(back, w.connection.z);
    }
    const float wheelbase = front - back;
    const float v = forwardSpeed();
    // Wheels all at the same z give no wheelbase, so the pull is zero instead of a division by
    // zero. Squaring the speed makes the lean the same in reverse. At 5 m/s, 10 degrees of
    // steering and a wheelbase of 2 the pull is about 2.2 m/s^2, which leans the body about 1.8
    // degrees.
    const float pull =
        wheelbase > 0 ? v * v * std::tan(steerAngle_ * engine::Mathf::Deg2Rad) / wheelbase : 0.0f;
    constexpr float kDegreesPerPull = 0.8f;  // per m/s^2
    const float target = std::clamp(pull * kDegreesPerPull, -maxBodyRoll, maxBodyRoll);
    // Eases at the same pace whatever the frame rate: about 12.5% of the gap in 1/60 s.
    const float k = 1.0f - std::exp(-8.0f * std::max(0.0f, engine::Time::deltaTime()));
    bodyRoll_ += (target - bodyRoll_) * k;
    b->SetLocalEulerAngles({0, 0, bodyRoll_});
}

}  // namespace vehicle

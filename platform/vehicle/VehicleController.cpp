/*
 * Turns driver input into wheel forces on a raycast vehicle and poses the visible parts from the
 * result. FixedUpdate makes sure the native vehicle exists, works out engine force, braking,
 * steering and fuel, and hands them to the wheels; LateUpdate then reads the wheel poses back for
 * the wheels, fork, handlebar and body. Both share the steering angle, and both rely on native
 * wheel i matching entry i of the wheel list.
 */
#include "platform/vehicle/VehicleController.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Mathf.h"
#include "platform/engine/Quaternion.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/physics/RaycastVehicle.h"
#include "platform/engine/physics/Rigidbody.h"

namespace vehicle {

namespace {

constexpr float kReverseDelay = 0.3f;  // seconds at a standstill with the brake held

}  // namespace

// Written by hand because the native vehicle cannot be copied. A copy starts with no native
// vehicle, straight steering, no roll and no reverse wait, and builds its own on its own
// Rigidbody. A new field that copies should keep must be added here.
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

VehicleController::VehicleController() = default;
// Defined here, where RaycastVehicle is a complete type; the unique_ptr cannot delete it from the
// header's forward declaration.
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

bool VehicleController::IsGrounded() const {
    // Without a native vehicle, as while disabled, it counts as airborne.
    if (!native_) return false;
    for (int i = 0; i < native_->wheelCount(); ++i)
        if (native_->InContact(i)) return true;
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

// Reuses the native vehicle while it still sits on the current Rigidbody and rebuilds it
// otherwise. Suspension, grip, mass and wheel geometry are read only during a build, so later
// changes to them take effect after a disable and enable.
bool VehicleController::EnsureNative() {
    engine::Rigidbody* rb = rigidbody();
    if (native_ && native_->chassis() == rb && rb) return true;
    DropNative();
    if (!rb || wheels.empty()) return false;
    engine::RaycastVehicle::Tuning tuning;
    tuning.suspensionStiffness = suspensionStiffness;
    // The factors 0.3 and 0.5 are fractions of critical damping, 2 * sqrt(stiffness). A stiffness
    // of 24 gives about 2.9 for compression and 4.9 for rebound.
    tuning.suspensionCompression = 0.3f * 2.0f * std::sqrt(suspensionStiffness);
    tuning.suspensionDamping = 0.5f * 2.0f * std::sqrt(suspensionStiffness);
    tuning.maxSuspensionTravelCm = suspensionRestLength * 100.0f;
    tuning.frictionSlip = model.grip;
    tuning.maxSuspensionForce = model.mass * 9.81f * 4.0f;
    std::vector<engine::RaycastVehicle::WheelSetup> setups;
    for (const Wheel& w : wheels)
        setups.push_back({w.connection, suspensionRestLength, w.radius, w.steered, 0.05f});
    native_ = engine::RaycastVehicle::Create(*rb, tuning, setups);
    return native_ != nullptr;
}

void VehicleController::FixedUpdate() {
    if (!EnsureNative()) return;
    engine::Rigidbody* rb = rigidbody();
    engine::RaycastVehicle& v = *native_;
    const float dt = engine::Time::fixedDeltaTime();
    const bool held = rb->isKinematic;
    // A vehicle that is kinematic or not under control sees neutral input, so neither throttle nor
    // steering carries over.
    VehicleInput in = canControl && !held ? input : VehicleInput{};
    const float throttleIn = std::clamp(in.throttle, 0.0f, 1.0f);
    const float brakeIn = std::clamp(in.brake, 0.0f, 1.0f);

    // An empty tank switches the engine off for good: refuelling alone does not restart it,
    // StartEngine or SetEngineRunning must be called.
    if (useFuelConsumption && fuelTank <= 0) {
        fuelTank = 0;
        KillEngine();
    }
    const bool pulling = engineRunning_ && (!useFuelConsumption || fuelTank > 0);
    const float fwd = forwardSpeed();
    // The floor of 1 m/s keeps the speed ratios below from dividing by zero.
    const float top = std::max(1.0f, model.topSpeedKmh / 3.6f);
    const int count = v.wheelCount();
    int drivenCount = 0;
    for (const Wheel& w : wheels) drivenCount += w.driven ? 1 : 0;
    drivenCount = std::max(1, drivenCount);

    float engineForce = 0;
    float brake = 0;  // deceleration asked for, m/s^2
    float throttleUsed = 0;
    if (pulling && throttleIn > 0) {
        const float r = std::clamp(fwd / top, 0.0f, 1.0f);
        // Pull fades with the square of speed: 1400 at full throttle becomes 1050 at half the top
        // speed and 0 at the top. Rolling backwards clamps r to 0 and gives full pull.
        engineForce = model.engineForce * throttleIn * (1.0f - r * r);
        throttleUsed = throttleIn;
    }
    // Reverse only once the brake has held the vehicle at a standstill for a moment.
    const bool standing = std::fabs(fwd) < 0.2f || fwd < 0;
    // Any backward motion counts as standing, so the wait stays fulfilled while reversing;
    // otherwise the brake would cut back in beyond 0.2 m/s. Releasing the brake resets it.
    reverseWait_ = brakeIn > 0 && standing ? reverseWait_ + dt : 0.0f;
    if (brakeIn > 0) {
        // Throttle held together with the brake means braking, never reverse.
        if (reverseWait_ < kReverseDelay || !autoReverse || !pulling || throttleIn > 0) {
            brake = model.brakeDeceleration * brakeIn;
        } else {
            // Held brake at a standstill: reverse, slower than forward.
            const float r = std::clamp(-fwd / (top * 0.3f), 0.0f, 1.0f);
            // Reverse has half the force and 30% of the top speed: a 50 km/h model pulls backwards
            // up to 15 km/h.
            engineForce = -model.engineForce * 0.5f * brakeIn * (1.0f - r * r);
            throttleUsed = brakeIn;
        }
    } else if (engineForce == 0) {
        brake = 0.4f;  // rolling resistance while coasting
    }
    // Replaces the coasting value that the neutral input led to above.
    if (!canControl) brake = model.brakeDeceleration;  // parked

    // Bullet's brake is an impulse limit per wheel and step.
    const float brakeImpulse = model.mass * brake * dt / std::max(1, count);
    // Both limits share out mass * deceleration * step evenly. At 6 m/s^2 and a 0.02 s step, all
    // wheels together may take 0.12 m/s off the speed.
    const float handbrakeImpulse = model.mass * model.brakeDeceleration * dt / std::max(1, count);
    // The lock narrows with speed, down to 40% at the top: 32 degrees become 12.8.
    const float steerLimit =
        model.maxSteerAngle * (1.0f - 0.6f * std::clamp(std::fabs(fwd) / top, 0.0f, 1.0f));
    const float steerTarget = std::clamp(in.steer, -1.0f, 1.0f) * steerLimit;
    steerAngle_ = engine::Mathf::MoveTowards(steerAngle_, steerTarget, 180.0f * dt);
    for (int i = 0; i < count; ++i) {
        const Wheel& w = wheels[i];
        float b = brakeImpulse;
        // Replaces the foot brake on the unsteered wheels; the front wheel keeps its own share.
        if (in.handbrake && !w.steered) b = handbrakeImpulse;
        v.SetWheel(i, w.driven ? engineForce / drivenCount : 0.0f, b,
                   w.steered ? steerAngle_ * engine::Mathf::Deg2Rad : 0.0f);
    }
    // A sleeping body is not simulated, so the new force or steering would otherwise do nothing.
    if (engineForce != 0 || steerTarget != 0) rb->WakeUp();

    // Reversing burns fuel by how far the brake is pressed. At 0.010 per second a full tank lasts
    // 100 s at full throttle.
    if (useFuelConsumption && engineRunning_ && throttleUsed > 0)
        fuelTank = std::max(0.0f, fuelTank - model.fuelPerSecond * throttleUsed * dt);
}

void VehicleController::LateUpdate() {
    if (!native_) return;
    engine::RaycastVehicle& v = *native_;
    // Checks both counts, since the wheel list may have changed after the native vehicle was
    // built.
    for (int i = 0; i < v.wheelCount() && i < static_cast<int>(wheels.size()); ++i) {
        engine::Transform* visual = wheels[i].visual.get();
        if (!visual) continue;
        // The fork goes first: the front wheel is its child, so moving the fork afterwards would
        // drag the wheel off its pose.
        PoseFork(i);
        engine::Vector3 position;
        engine::Quaternion rotation;
        v.PoseWheel(i, &position, &rotation);
        visual->SetPositionAndRotation(position, rotation);
    }
    if (engine::Transform* bar = handlebar.get()) bar->SetLocalEulerAngles({0, steerAngle_, 0});
    PoseBody();
}

// The fork stands on the wheel's centre turned by the steering alone; the wheel's own pose
// carries its spin as well.
void VehicleController::PoseFork(int i) {
    engine::Transform* fork = wheels[i].fork.get();
    if (!fork) return;
    const float steer = wheels[i].steered ? steerAngle_ : 0.0f;
    fork->SetPositionAndRotation(native_->WheelPosition(i),
                                 transform()->rotation() * engine::Quaternion::Euler(0, steer, 0));
}

// The body rolls away from the turn by the sideways pull of the turn (v^2 tan(steer) / wheelbase),
// a few degrees at most, easing towards it.
void VehicleController::PoseBody() {
    engine::Transform* b = body.get();
    if (!b || wheels.empty()) return;
    // The wheelbase is the spread of the connections along z, 1.9 for the rickshaw; with no spread
    // there is no roll.
    float front = wheels.front().connection.z, back = front;
    for (const Wheel& w : wheels) {
        front = std::max(front, w.connection.z);
        back = std::min(back, w.connection.z);
    }
    const float wheelbase = front - back;
    const float v = forwardSpeed();
    const float pull =
        wheelbase > 0 ? v * v * std::tan(steerAngle_ * engine::Mathf::Deg2Rad) / wheelbase : 0.0f;
    constexpr float kDegreesPerPull = 0.8f;  // per m/s^2
    // At 5 m/s and 10 degrees of steering the pull is about 2.3 m/s^2, so the body leans about 1.9
    // degrees. Speed is squared, so reversing leans it the same way.
    const float target = std::clamp(pull * kDegreesPerPull, -maxBodyRoll, maxBodyRoll);
    const float k = 1.0f - std::exp(-8.0f * std::max(0.0f, engine::Time::deltaTime()));
    bodyRoll_ += (target - bodyRoll_) * k;
    b->SetLocalEulerAngles({0, 0, bodyRoll_});
}

}  // namespace vehicle

#pragma once
#include <cstdint>

#include "platform/engine/Component.h"
#include "platform/engine/Quaternion.h"
#include "platform/engine/Vector3.h"

namespace engine {

namespace physics_detail {
struct BodyState;
}

enum class ForceMode {
    Force,           // continuous force for one step: dv = F * dt / m
    Acceleration,    // continuous, mass ignored: dv = a * dt
    Impulse,         // at once: dv = J / m
    VelocityChange,  // at once, mass ignored: dv = v
};

// Axes a body may not move or turn along (bit flags).
enum RigidbodyConstraints : uint32_t {
    kConstraintsNone = 0,
    kFreezePositionX = 1u << 1,
    kFreezePositionY = 1u << 2,
    kFreezePositionZ = 1u << 3,
    kFreezeRotationX = 1u << 4,
    kFreezeRotationY = 1u << 5,
    kFreezeRotationZ = 1u << 6,
    kFreezePosition = kFreezePositionX | kFreezePositionY | kFreezePositionZ,
    kFreezeRotation = kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ,
    kFreezeAll = kFreezePosition | kFreezeRotation,
};

// A simulated body. The colliders on its object and on child objects without a body of their
// own make up its shape; its origin is the object's position. The plain fields are read by the
// physics system at the start of every physics step; velocities and forces act at once.
class Rigidbody : public Component {
public:
    float mass = 1.0f;
    float drag = 0.0f;          // linear: v *= max(0, 1 - drag * dt) each step
    float angularDrag = 0.05f;  // the same for the angular velocity
    bool useGravity = true;
    bool isKinematic = false;  // follows its transform and pushes others; forces do nothing
    uint32_t constraints = kConstraintsNone;

    Rigidbody();
    Rigidbody(const Rigidbody& other);  // copies the settings, not the motion
    ~Rigidbody() override;

    bool freezeRotation() const { return (constraints & kFreezeRotation) == kFreezeRotation; }
    void SetFreezeRotation(bool v) {
        constraints = v ? (constraints | kFreezeRotation) : (constraints & ~kFreezeRotation);
    }

    Vector3 velocity() const;
    void SetVelocity(Vector3 v);
    Vector3 angularVelocity() const;  // radians per second, world axes
    void SetAngularVelocity(Vector3 w);

    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(Vector3 force, Vector3 worldPoint, ForceMode mode = ForceMode::Force);
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);

    // Kinematic bodies travel to the pose during the next step (pushing what is in the way);
    // dynamic ones are placed there.
    void MovePosition(Vector3 position);
    void MoveRotation(Quaternion rotation);

    // Recomputes the inertia from the current colliders and mass.
    void ResetInertiaTensor();
    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

private:
    friend struct physics_detail::BodyState;
    friend class PhysicsSystem;

    // Motion asked for before the body exists in the simulation (same frame as its creation).
    struct Pending {
        Vector3 velocity, angularVelocity;
        Vector3 force, torque;  // continuous, applied at the next step
        Vector3 impulse, angularImpulse;
        bool sleep = false;
    };
    Pending pending_;
    physics_detail::BodyState* state_ = nullptr;
};

}  // namespace engine

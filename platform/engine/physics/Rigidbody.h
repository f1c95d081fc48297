#pragma once
// TEMPORARY stand-in until the physics branch is merged.
#include <cstdint>

#include "platform/engine/Component.h"
#include "platform/engine/Vector3.h"
namespace engine {
enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };
enum RigidbodyConstraints : uint32_t { kConstraintsNone = 0, kFreezeRotation = 0x70 };
class Rigidbody : public Component {
public:
    float mass = 1.0f;
    bool useGravity = true;
    bool isKinematic = false;
    uint32_t constraints = kConstraintsNone;
    Vector3 velocity() const { return velocity_; }
    void SetVelocity(Vector3 v) { velocity_ = v; }
    void AddForce(Vector3 f, ForceMode mode = ForceMode::Force) { lastForce = f; velocity_ += f * (0.02f / mass); }
    Vector3 lastForce;
private:
    Vector3 velocity_;
};
}  // namespace engine

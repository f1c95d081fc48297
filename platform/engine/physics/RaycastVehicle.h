#pragma once
#include <memory>
#include <vector>

#include "platform/engine/Quaternion.h"
#include "platform/engine/Vector3.h"

namespace engine {

class Rigidbody;

// A raycast vehicle on a rigidbody's chassis: each wheel is a ray down from the chassis with a
// spring, driven, braked and steered on its own, stepped with the physics world. The wheel
// rays see solid geometry only (not the chassis, not trigger zones). Local axes: x right, y up,
// z forward.
class RaycastVehicle {
public:
    struct Tuning {
        float suspensionStiffness = 5.88f;  // per unit of mass
        float suspensionCompression = 0.83f;
        float suspensionDamping = 0.88f;
        float maxSuspensionTravelCm = 500.0f;
        float frictionSlip = 10.5f;
        float maxSuspensionForce = 6000.0f;
    };
    struct WheelSetup {
        Vector3 connection;  // suspension top, in the chassis's local space
        float restLength = 0.3f;
        float radius = 0.3f;
        bool steered = false;
        float rollInfluence = 0.1f;
    };

    // Null while the chassis is out of the simulation (inactive, disabled, not yet synced). The
    // chassis never sleeps while a vehicle rides on it.
    static std::unique_ptr<RaycastVehicle> Create(Rigidbody& chassis, const Tuning& tuning,
                                                  const std::vector<WheelSetup>& wheels);
    ~RaycastVehicle();
    RaycastVehicle(const RaycastVehicle&) = delete;
    RaycastVehicle& operator=(const RaycastVehicle&) = delete;

    // The chassis it was made on; null once that component is gone.
    Rigidbody* chassis() const;
    int wheelCount() const;
    // For the next steps: force along the wheel's heading, brake as an impulse limit per step.
    void SetWheel(int wheel, float engineForce, float brakeImpulse, float steeringRadians);
    // The wheel touched the ground in the last step.
    bool InContact(int wheel) const;
    // The wheel's centre as last posed.
    Vector3 WheelPosition(int wheel) const;
    // Poses the wheel on its ray for drawing (spin and steering); the contact flag stays the
    // step's.
    void PoseWheel(int wheel, Vector3* position, Quaternion* rotation);

private:
    struct Native;
    explicit RaycastVehicle(std::unique_ptr<Native> native);
    std::unique_ptr<Native> native_;
};

}  // namespace engine

#pragma once
#include <memory>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Transform.h"
#include "platform/vehicle/VehicleInput.h"
#include "platform/vehicle/VehicleModel.h"

namespace engine {
class RaycastVehicle;
class Rigidbody;
}  // namespace engine

namespace vehicle {

// A drivable vehicle: the engine's raycast vehicle on the object's Rigidbody, driven by `input`
// at every physics step. The engine must run (and, with fuel consumption on, the tank must
// hold fuel) for the throttle to pull; a vehicle that cannot be controlled ignores its input
// and holds its parking brake.
class VehicleController : public engine::Behaviour {
public:
    struct Wheel {
        engine::Vector3 connection;  // suspension top, in the vehicle's local space
        float radius = 0.3f;
        bool steered = false;
        bool driven = false;
        engine::Ref<engine::Transform> visual;  // follows the wheel's pose (spin and steer)
        engine::Ref<engine::Transform> fork;    // follows its steering but not its spin
    };

    VehicleInput input;
    bool canControl = true;
    bool useFuelConsumption = false;
    float fuelTank = 1.0f;  // 0 (empty) .. 1 (full)
    bool autoReverse = true;
    VehicleModel model;
    int templateIndex = -1;  // catalogue index it was spawned from
    std::vector<Wheel> wheels;
    engine::Ref<engine::Transform> body;       // the sprung body: rolls outwards in turns
    engine::Ref<engine::Transform> handlebar;  // turns about its local y with the steering
    float maxBodyRoll = 5.0f;                  // degrees
    float suspensionRestLength = 0.25f;
    float suspensionStiffness = 24.0f;  // per unit of mass, as the raycast vehicle counts it

    VehicleController();
    VehicleController(const VehicleController& other);
    ~VehicleController() override;

    void StartEngine() { engineRunning_ = true; }
    void KillEngine() { engineRunning_ = false; }
    bool engineRunning() const { return engineRunning_; }
    void SetEngineRunning(bool on) { engineRunning_ = on; }
    void SetCanControl(bool on) { canControl = on; }

    float speed() const;                              // km/h over the ground, whichever way it rolls
    float forwardSpeed() const;                       // m/s along its nose, negative when reversing
    float steerAngle() const { return steerAngle_; }  // degrees, positive to the right
    float bodyRoll() const { return bodyRoll_; }      // degrees, positive to the left
    bool IsGrounded() const;                          // any wheel touches ground
    engine::Rigidbody* rigidbody() const;

    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;
    void LateUpdate() override;

private:
    bool EnsureNative();
    void DropNative();
    void PoseFork(int wheel);
    void PoseBody();

    bool engineRunning_ = true;
    float steerAngle_ = 0;
    float bodyRoll_ = 0;
    float reverseWait_ = 0;
    std::unique_ptr<engine::RaycastVehicle> native_;
};

}  // namespace vehicle

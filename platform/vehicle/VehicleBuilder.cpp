/*
 * Assembles a drivable three-wheeler on one object: rigid body, chassis box, controller, visible
 * shape and passenger anchors. Positions are in the root's local space with the ground at y 0, and
 * the wheel centres come from RickshawLook, so the physics and the picture agree. The look has to
 * be built before the wheels and seats, because the wheel records point at its transforms and the
 * seats hang from its bench.
 */
#include "platform/vehicle/VehicleBuilder.h"

#include "platform/engine/SceneObject.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/vehicle/RickshawLook.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleTags.h"

namespace vehicle {

using engine::SceneObject;
using engine::Vector3;

namespace {

// Where the suspension is fixed, above the wheel centres at rest.
constexpr float kSuspensionTop = 0.42f;

SceneObject* Anchor(SceneObject& parent, const char* name, Vector3 local) {
    SceneObject* o = SceneObject::Create(name, parent.transform());
    o->transform()->SetLocalPosition(local);
    return o;
}

void DoorZone(SceneObject& root, const char* tag, float side) {
    SceneObject* o = Anchor(root, tag, {side * 0.8f, 1.12f, -0.35f});
    o->tag = tag;
    // Spans x 0.5 to 1.1 on its side, so it overlaps the chassis box (half width 0.65) by 0.15. As
    // a trigger it is also skipped by the vehicle camera's ray.
    auto* zone = o->AddComponent<engine::BoxCollider>();
    zone->SetSize({0.6f, 1.0f, 1.1f});
    zone->SetIsTrigger(true);
}

VehicleController::Wheel MakeWheel(engine::Transform* visual, Vector3 centre, bool steered, bool driven) {
    VehicleController::Wheel wheel;
    // The rest centre lies 0.42 - 0.3 = 0.12 below this point, so the controller's default rest
    // length of 0.25 leaves the spring 0.13 compressed.
    wheel.connection = {centre.x, kSuspensionTop, centre.z};
    wheel.radius = RickshawLook::kWheelRadius;
    wheel.steered = steered;
    wheel.driven = driven;
    wheel.visual = visual;
    return wheel;
}

}  // namespace

void BuildVehicle(SceneObject& root, const VehicleModel& model, int index) {
    root.tag = VehicleTags::kVehicle;
    auto* rb = root.AddComponent<engine::Rigidbody>();
    rb->mass = model.mass;
    rb->angularDrag = 0.5f;
    auto* chassis = root.AddComponent<engine::BoxCollider>();
    chassis->SetCenter({0, 1.02f, -0.1f});
    chassis->SetSize({1.3f, 1.1f, 2.5f});
    auto* car = root.AddComponent<VehicleController>();
    car->model = model;
    car->templateIndex = index;

    const RickshawLook look = RickshawLook::Build(*root.transform(), model, false);
    car->body = look.body;
    car->handlebar = look.handlebar;
    // The controller refuses to build its raycast vehicle from an empty wheel list and tries again
    // at each physics step, so filling the list after AddComponent is fine.
    car->wheels.push_back(MakeWheel(look.frontWheel, RickshawLook::kFrontWheel, true, false));
    car->wheels.back().fork = look.fork;
    car->wheels.push_back(MakeWheel(look.rearWheels[0], RickshawLook::kRearWheelLeft, false, true));
    car->wheels.push_back(MakeWheel(look.rearWheels[1], RickshawLook::kRearWheelRight, false, true));

    // Generic anchors for passengers: door zones (trigger volumes tagged for the door), the
    // point a passenger walks to, the driver's and five passenger places.
    DoorZone(root, VehicleTags::kLeftDoor, -1);
    DoorZone(root, VehicleTags::kRightDoor, 1);
    Anchor(root, "BoardingPoint", {0, 1.07f, -0.35f});
    // Three across the bench, two more squeezed in front of them.
    const float xs[] = {-0.4f, 0.0f, 0.4f, -0.2f, 0.2f};
    for (int i = 0; i < 5; ++i) {
        SceneObject* seat = SceneObject::Create("Seat" + std::to_string(i), look.bench);
        seat->transform()->SetLocalPosition({xs[i], 0, i < 3 ? 0.0f : 0.2f});
    }
}

}  // namespace vehicle

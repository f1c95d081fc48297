#include "platform/vehicle/VehicleBuilder.h"

#include "platform/engine/MeshRenderer.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleTags.h"

namespace vehicle {

using engine::Color;
using engine::MeshRenderer;
using engine::PrimitiveMesh;
using engine::Quaternion;
using engine::SceneObject;
using engine::Vector3;

namespace {

// The vehicle's origin is where its wheels touch the ground at rest.
constexpr float kLift = 0.27f;
constexpr float kWheelRadius = 0.3f;

MeshRenderer* Piece(SceneObject& parent, const char* name, PrimitiveMesh mesh, Vector3 centre, Vector3 size,
                    Color c, bool emissive = false) {
    SceneObject* o = SceneObject::Create(name, parent.transform());
    o->transform()->SetLocalPosition({centre.x, centre.y + kLift, centre.z});
    auto* r = o->AddComponent<MeshRenderer>();
    r->mesh = mesh;
    r->size = size;
    r->color = c;
    r->emissive = emissive;
    return r;
}

SceneObject* Anchor(SceneObject& parent, const char* name, Vector3 local) {
    SceneObject* o = SceneObject::Create(name, parent.transform());
    o->transform()->SetLocalPosition({local.x, local.y + kLift, local.z});
    return o;
}

void DoorZone(SceneObject& root, const char* tag, float side) {
    SceneObject* o = Anchor(root, tag, {side * 0.8f, 0.85f, -0.35f});
    o->tag = tag;
    auto* zone = o->AddComponent<engine::BoxCollider>();
    zone->size = {0.6f, 1.0f, 1.1f};
    zone->SetIsTrigger(true);
}

VehicleController::Wheel MakeWheel(SceneObject& root, const char* name, Vector3 at, bool steered, bool driven,
                                   const VehicleModel& model) {
    SceneObject* w = Anchor(root, name, {at.x, at.y - 0.1f, at.z});
    // Cylinders stand on y; the tyre turns about x.
    SceneObject* tyre = SceneObject::Create("Tyre", w->transform());
    tyre->transform()->SetLocalRotation(Quaternion::Euler(0, 0, 90));
    auto* r = tyre->AddComponent<MeshRenderer>();
    r->mesh = PrimitiveMesh::Cylinder;
    r->size = {kWheelRadius * 2, 0.2f, kWheelRadius * 2};
    r->color = {0.08f, 0.08f, 0.08f};
    SceneObject* hub = SceneObject::Create("Hub", w->transform());
    hub->transform()->SetLocalRotation(Quaternion::Euler(0, 0, 90));
    auto* h = hub->AddComponent<MeshRenderer>();
    h->mesh = PrimitiveMesh::Cylinder;
    h->size = {0.3f, 0.22f, 0.3f};
    h->color = model.trim;
    VehicleController::Wheel wheel;
    wheel.connection = {at.x, at.y + kLift, at.z};
    wheel.radius = kWheelRadius;
    wheel.steered = steered;
    wheel.driven = driven;
    wheel.visual = w->transform();
    return wheel;
}

void Body(SceneObject& root, const VehicleModel& s) {
    using S = VehicleModel::Style;
    const bool sport = s.style == S::Sport;
    const float roof = sport ? 1.35f : 1.55f;
    const Color glass{0.55f, 0.75f, 0.9f, 0.6f};
    const Color dark{0.12f, 0.12f, 0.12f};

    Piece(root, "Tub", PrimitiveMesh::Box, {0, 0.45f, -0.35f}, {1.3f, 0.55f, 1.9f}, s.body);
    Piece(root, "Nose", PrimitiveMesh::Box, {0, 0.6f, 0.85f}, {0.75f, 0.8f, 0.55f}, s.body);
    Piece(root, "Mudguard", PrimitiveMesh::Box, {0, 0.38f, 1.05f}, {0.35f, 0.08f, 0.55f}, s.body);
    Piece(root, "Stripe", PrimitiveMesh::Box, {0, 0.7f, -0.35f}, {1.32f, 0.06f, 1.92f}, s.trim,
          s.style == S::Electric);
    Piece(root, "Floor", PrimitiveMesh::Box, {0, 0.2f, -0.1f}, {1.2f, 0.08f, 2.4f}, dark);
    Piece(root, "Windshield", PrimitiveMesh::Box, {0, (roof + 1.0f) * 0.5f, 0.72f},
          {1.05f, roof - 1.0f, 0.04f}, glass);
    Piece(root, "Headlight", PrimitiveMesh::Sphere, {0, 0.85f, 1.14f}, {0.22f, 0.22f, 0.22f},
          {1, 0.95f, 0.7f}, true);
    Piece(root, "Handlebar", PrimitiveMesh::Box, {0, 1.05f, 0.45f}, {0.7f, 0.05f, 0.05f}, dark);
    // Tail lights at the back of the tub, or of the cargo box where one closes it.
    const float tail = s.style == S::Cargo ? -1.86f : -1.31f;
    for (float x : {-0.5f, 0.5f})
        Piece(root, "TailLight", PrimitiveMesh::Box, {x, 0.6f, tail}, {0.2f, 0.12f, 0.03f},
              {0.95f, 0.08f, 0.05f}, true);
    Piece(root, "DriverSeatCushion", PrimitiveMesh::Box, {0, 0.8f, 0.15f}, {0.5f, 0.12f, 0.4f}, s.trim);
    Piece(root, "RearSeat", PrimitiveMesh::Box, {0, 0.8f, -0.75f}, {1.15f, 0.15f, 0.55f}, s.trim);
    Piece(root, "Backrest", PrimitiveMesh::Box, {0, 1.1f, -1.05f}, {1.15f, 0.5f, 0.1f}, s.trim);
    for (float x : {-0.62f, 0.62f})
        for (float z : {0.68f, -1.25f})
            Piece(root, "Pillar", PrimitiveMesh::Box, {x, (roof + 0.7f) * 0.5f, z},
                  {0.05f, roof - 0.7f, 0.05f}, dark);
    if (s.style == S::Electric) {
        Piece(root, "Canopy", PrimitiveMesh::Capsule, {0, roof + 0.05f, -0.3f}, {1.4f, 0.3f, 2.1f}, s.canopy);
        for (float x : {-0.66f, 0.66f})
            Piece(root, "Glow", PrimitiveMesh::Box, {x, 0.5f, -0.35f}, {0.03f, 0.05f, 1.8f}, s.trim, true);
    } else {
        Piece(root, "Canopy", PrimitiveMesh::Box, {0, roof, -0.3f}, {1.36f, 0.1f, 2.05f}, s.canopy);
    }
    switch (s.style) {
        case S::Taxi:
            Piece(root, "TaxiSign", PrimitiveMesh::Box, {0, roof + 0.15f, 0.2f}, {0.55f, 0.2f, 0.25f},
                  s.canopy, true);
            break;
        case S::Cargo:
            Piece(root, "CargoBox", PrimitiveMesh::Box, {0, 0.95f, -1.55f}, {1.25f, 0.8f, 0.6f}, s.trim);
            break;
        case S::Sport:
            Piece(root, "Spoiler", PrimitiveMesh::Box, {0, 1.3f, -1.45f}, {1.45f, 0.05f, 0.3f}, s.trim);
            for (float x : {-0.5f, 0.5f})
                Piece(root, "SpoilerStrut", PrimitiveMesh::Box, {x, 1.0f, -1.4f}, {0.05f, 0.55f, 0.05f},
                      dark);
            Piece(root, "Exhaust", PrimitiveMesh::Cylinder, {0.45f, 0.3f, -1.35f}, {0.1f, 0.3f, 0.1f},
                  {0.7f, 0.7f, 0.7f});
            break;
        case S::Deluxe:
            for (float x : {-0.55f, 0.55f}) {
                Piece(root, "RoofRail", PrimitiveMesh::Box, {x, roof + 0.12f, -0.3f}, {0.05f, 0.05f, 1.8f},
                      s.trim);
                Piece(root, "Lamp", PrimitiveMesh::Sphere, {x * 0.6f, 0.95f, 1.12f}, {0.16f, 0.16f, 0.16f},
                      {1, 1, 0.85f}, true);
            }
            Piece(root, "Chrome", PrimitiveMesh::Box, {0, 0.3f, 1.15f}, {0.8f, 0.08f, 0.06f},
                  {0.8f, 0.8f, 0.85f});
            break;
        default:
            break;
    }
}

}  // namespace

void BuildVehicle(SceneObject& root, const VehicleModel& model, int index) {
    root.tag = VehicleTags::kVehicle;
    auto* rb = root.AddComponent<engine::Rigidbody>();
    rb->mass = model.mass;
    rb->angularDrag = 0.5f;
    auto* chassis = root.AddComponent<engine::BoxCollider>();
    chassis->center = {0, 0.75f + kLift, -0.1f};
    chassis->size = {1.3f, 1.1f, 2.5f};
    auto* car = root.AddComponent<VehicleController>();
    car->model = model;
    car->templateIndex = index;

    Body(root, model);
    car->wheels.push_back(MakeWheel(root, "WheelFront", {0, 0.15f, 1.0f}, true, false, model));
    car->wheels.push_back(MakeWheel(root, "WheelRearLeft", {-0.62f, 0.15f, -0.9f}, false, true, model));
    car->wheels.push_back(MakeWheel(root, "WheelRearRight", {0.62f, 0.15f, -0.9f}, false, true, model));

    // Generic anchors for passengers: door zones (trigger volumes tagged for the door), the
    // point a passenger walks to, the driver's and five passenger places.
    DoorZone(root, VehicleTags::kLeftDoor, -1);
    DoorZone(root, VehicleTags::kRightDoor, 1);
    Anchor(root, "BoardingPoint", {0, 0.8f, -0.35f});
    Anchor(root, "DriverSeat", {0, 0.85f, 0.15f});
    SceneObject* seats = Anchor(root, "Seats", {0, 0.9f, -0.75f});
    const float xs[] = {-0.4f, 0.0f, 0.4f, -0.2f, 0.2f};
    for (int i = 0; i < 5; ++i) {
        SceneObject* seat = SceneObject::Create("Seat" + std::to_string(i), seats->transform());
        seat->transform()->SetLocalPosition({xs[i], 0, i < 3 ? 0.0f : 0.2f});
    }
}

}  // namespace vehicle

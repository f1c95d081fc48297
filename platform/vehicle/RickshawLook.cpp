#include "platform/vehicle/RickshawLook.h"

#include <utility>

#include "platform/engine/BlobShadow.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/engine/SceneObject.h"

namespace vehicle {

using engine::Color;
using engine::MeshRenderer;
using engine::PrimitiveMesh;
using engine::SceneObject;
using engine::Transform;
using engine::Vector3;

namespace {

using Style = VehicleModel::Style;

const Color kDark{0.1f, 0.1f, 0.11f};
const Color kTyre{0.07f, 0.07f, 0.07f};
const Color kChrome{0.75f, 0.76f, 0.8f};
const Color kGlass{0.6f, 0.8f, 0.92f, 0.45f};
const Color kHeadlight{1.0f, 0.96f, 0.78f};
const Color kTailLight{0.95f, 0.08f, 0.05f};

// The body's measures: heights from the ground, lengths along z from the middle.
constexpr float kTubTop = 0.92f;
constexpr float kCanopyRim = 1.38f;    // where the canopy's sides end
constexpr float kCanopyRise = 0.6f;    // from the rim to the crown
constexpr float kCanopyFront = 0.63f;  // its front edge, over the windscreen
constexpr float kBack = -1.35f;        // the rear face of the tub
constexpr float kCanopyBack = kBack;
constexpr float kTubFront = -0.62f;  // just under the bench's front edge
constexpr float kTubMiddle = (kTubFront + kBack) * 0.5f, kTubLength = kTubFront - kBack;
constexpr float kPillarX = 0.7f;  // under the canopy's rim

// A primitive `size` big at `at` in `parent`, turned by `euler`.
MeshRenderer* Part(Transform* parent, const char* name, PrimitiveMesh mesh, Vector3 at, Vector3 size, Color c,
                   Vector3 euler = {}, bool emissive = false) {
    SceneObject* o = SceneObject::Create(name, parent);
    o->transform()->SetLocalPosition(at);
    if (euler.x != 0 || euler.y != 0 || euler.z != 0) o->transform()->SetLocalEulerAngles(euler);
    auto* r = o->AddComponent<MeshRenderer>();
    r->mesh = mesh;
    r->size = size;
    r->color = c;
    r->emissive = emissive;
    return r;
}

Transform* Node(Transform* parent, const char* name, Vector3 at) {
    SceneObject* o = SceneObject::Create(name, parent);
    o->transform()->SetLocalPosition(at);
    return o->transform();
}

// A wheel that turns about its local x: black tyre, a grey rim and two dark spokes across it,
// so that its turning shows.
Transform* Wheel(Transform* parent, const char* name, Vector3 at) {
    Transform* w = Node(parent, name, at);
    const float d = RickshawLook::kWheelRadius * 2;
    Part(w, "Tyre", PrimitiveMesh::Cylinder, {}, {d, 0.2f, d}, kTyre, {0, 0, 90});
    Part(w, "Rim", PrimitiveMesh::Cylinder, {}, {d * 0.62f, 0.205f, d * 0.62f}, kChrome, {0, 0, 90});
    Part(w, "Spoke", PrimitiveMesh::Box, {}, {0.21f, d * 0.6f, 0.05f}, kDark);
    Part(w, "Spoke", PrimitiveMesh::Box, {}, {0.21f, 0.05f, d * 0.6f}, kDark);
    return w;
}

void Canopy(Transform* body, const VehicleModel& m) {
    const float length = kCanopyFront - kCanopyBack, middle = (kCanopyFront + kCanopyBack) * 0.5f;
    const float crown = kCanopyRim + kCanopyRise;
    // It casts no shadow: in its shade the driver and the passengers would be lost.
    Part(body, "Canopy", PrimitiveMesh::Arch, {0, kCanopyRim + kCanopyRise * 0.5f, middle},
         {1.44f, kCanopyRise, length}, m.canopy)
        ->castShadows = false;
    // The rear wall closes the canopy's back end down to the tub: a disc whose upper half fills
    // the arch, and below it a panel that hides the disc's lower half from behind.
    Part(body, "BackPanel", PrimitiveMesh::Cylinder, {0, kCanopyRim, kCanopyBack + 0.02f},
         {1.42f, 0.04f, kCanopyRise * 2}, m.canopy, {90, 0, 0});
    Part(body, "BackWall", PrimitiveMesh::Box, {0, (kTubTop + kCanopyRim) * 0.5f, kCanopyBack - 0.005f},
         {1.44f, kCanopyRim - kTubTop, 0.02f}, m.canopy);
    Part(body, "RearWindow", PrimitiveMesh::Box, {0, kCanopyRim + 0.2f, kCanopyBack - 0.005f},
         {0.9f, 0.26f, 0.02f}, kDark);
    Part(body, "BackTrim", PrimitiveMesh::Box, {0, kCanopyRim - 0.12f, kCanopyBack - 0.02f},
         {1.3f, 0.06f, 0.02f}, m.trim, {}, m.style == Style::Electric);
    for (float x : {-0.71f, 0.71f})
        Part(body, "CanopyTrim", PrimitiveMesh::Box, {x, kCanopyRim + 0.03f, middle}, {0.04f, 0.06f, length},
             m.trim, {}, m.style == Style::Electric);
    // Six pillars over open sides: at the windscreen, behind the driver and at the back.
    const std::pair<float, float> pillars[] = {
        {kCanopyFront - 0.05f, 0.52f}, {kTubFront - 0.02f, kTubTop}, {-1.28f, kTubTop}};
    for (auto [z, foot] : pillars)
        for (float x : {-kPillarX, kPillarX})
            Part(body, "Pillar", PrimitiveMesh::Box, {x, (foot + kCanopyRim + 0.02f) * 0.5f, z},
                 {0.05f, kCanopyRim + 0.02f - foot, 0.05f}, kDark);
    switch (m.style) {
        case Style::Taxi:
            Part(body, "TaxiSign", PrimitiveMesh::Box, {0, crown + 0.08f, 0.1f}, {0.5f, 0.18f, 0.22f}, m.trim,
                 {}, true);
            break;
        case Style::Deluxe:
            for (float x : {-0.42f, 0.42f})
                Part(body, "RoofRail", PrimitiveMesh::Box, {x, crown - 0.05f, middle},
                     {0.04f, 0.05f, length * 0.8f}, kChrome);
            break;
        default:
            break;
    }
}

void Front(Transform* body, const VehicleModel& m) {
    // The apron: a standing arch curved forward, the driver's legs behind it.
    Part(body, "Apron", PrimitiveMesh::Arch, {0, 0.92f, 0.78f}, {1.4f, 0.32f, 0.6f}, m.body, {90, 0, 0});
    Part(body, "ApronStripe", PrimitiveMesh::Box, {0, 0.7f, 0.93f}, {0.3f, 0.05f, 0.03f}, m.trim, {},
         m.style == Style::Electric);
    Part(body, "Headlight", PrimitiveMesh::Sphere, {0, 1.08f, 0.95f}, {0.2f, 0.2f, 0.12f}, kHeadlight, {},
         true);
    Part(body, "HeadlightRim", PrimitiveMesh::Cylinder, {0, 1.08f, 0.92f}, {0.27f, 0.06f, 0.27f}, kChrome,
         {90, 0, 0});
    for (float x : {-0.5f, 0.5f})
        Part(body, "Indicator", PrimitiveMesh::Box, {x, 1.15f, 0.84f}, {0.09f, 0.06f, 0.04f},
             Color{1.0f, 0.6f, 0.1f}, {}, true);
    Part(body, "Windscreen", PrimitiveMesh::Box, {0, 1.44f, kCanopyFront - 0.03f}, {1.22f, 0.42f, 0.03f},
         kGlass);
    Part(body, "ScreenFrame", PrimitiveMesh::Box, {0, 1.22f, kCanopyFront - 0.03f}, {1.26f, 0.05f, 0.05f},
         kDark);
    if (m.style == Style::Deluxe) {
        for (float x : {-0.3f, 0.3f})
            Part(body, "Lamp", PrimitiveMesh::Sphere, {x, 0.98f, 0.93f}, {0.12f, 0.12f, 0.12f}, kHeadlight,
                 {}, true);
        Part(body, "Bumper", PrimitiveMesh::Box, {0, 0.66f, 0.93f}, {0.7f, 0.06f, 0.06f}, kChrome);
    }
}

void Cabin(Transform* body, const VehicleModel& m) {
    Part(body, "Floor", PrimitiveMesh::Box, {0, 0.52f, (kTubFront + 0.65f) * 0.5f},
         {1.4f, 0.08f, 0.65f - kTubFront}, kDark);
    // The driver's seat on its pedestal, and a low backrest.
    Part(body, "SeatBox", PrimitiveMesh::Box, {0, 0.77f, 0.02f}, {0.5f, 0.42f, 0.36f}, m.body);
    Part(body, "DriverSeatCushion", PrimitiveMesh::Box, {0, 1.02f, 0.02f}, {0.54f, 0.1f, 0.4f}, m.trim);
    Part(body, "DriverBackrest", PrimitiveMesh::Box, {0, 1.19f, -0.19f}, {0.5f, 0.26f, 0.06f}, m.trim);
    // The rear tub over the rear wheels carries the passenger bench; the passengers' feet rest
    // on the floor in front of it.
    Part(body, "Tub", PrimitiveMesh::Box, {0, 0.74f, kTubMiddle}, {1.42f, 0.36f, kTubLength}, m.body);
    Part(body, "Stripe", PrimitiveMesh::Box, {0, 0.86f, kTubMiddle}, {1.44f, 0.05f, kTubLength + 0.02f},
         m.trim, {}, m.style == Style::Electric);
    Part(body, "RearSeat", PrimitiveMesh::Box, {0, 0.98f, -0.93f}, {1.24f, 0.12f, 0.52f}, m.trim);
    Part(body, "Backrest", PrimitiveMesh::Box, {0, 1.2f, -1.24f}, {1.3f, 0.44f, 0.08f}, m.trim);
}

void Rear(Transform* body, const VehicleModel& m) {
    float back = kBack;
    switch (m.style) {
        case Style::Cargo:
            Part(body, "CargoBox", PrimitiveMesh::Box, {0, 0.95f, -1.65f}, {1.2f, 0.7f, 0.6f}, m.trim);
            back = -1.95f;
            break;
        case Style::Sport:
            Part(body, "Spoiler", PrimitiveMesh::Box, {0, 1.12f, -1.46f}, {1.4f, 0.04f, 0.26f}, m.trim);
            for (float x : {-0.45f, 0.45f})
                Part(body, "SpoilerStrut", PrimitiveMesh::Box, {x, 1.0f, -1.4f}, {0.04f, 0.24f, 0.04f},
                     kDark);
            Part(body, "Exhaust", PrimitiveMesh::Cylinder, {0.42f, 0.52f, -1.4f}, {0.09f, 0.25f, 0.09f},
                 kChrome, {90, 0, 0});
            break;
        case Style::Electric:
            for (float x : {-0.64f, 0.64f})
                Part(body, "Glow", PrimitiveMesh::Box, {x * 1.12f, 0.64f, kTubMiddle},
                     {0.02f, 0.04f, kTubLength - 0.04f}, m.trim, {}, true);
            break;
        default:
            break;
    }
    for (float x : {-0.48f, 0.48f})
        Part(body, "TailLight", PrimitiveMesh::Box, {x, 0.8f, back - 0.015f}, {0.18f, 0.1f, 0.03f},
             kTailLight, {}, true);
    Part(body, "NumberPlate", PrimitiveMesh::Box, {0, 0.7f, back - 0.01f}, {0.34f, 0.13f, 0.02f},
         Color{0.95f, 0.85f, 0.2f});
}

Transform* Handlebar(Transform* body) {
    Transform* bar = Node(body, "Handlebar", {0, 1.28f, 0.44f});
    Part(bar, "Bar", PrimitiveMesh::Box, {}, {0.64f, 0.04f, 0.04f}, kDark);
    for (float x : {-RickshawLook::kGripX, RickshawLook::kGripX})
        Part(bar, "Grip", PrimitiveMesh::Box, {x, 0, 0}, {0.1f, 0.055f, 0.055f}, Color{0.25f, 0.25f, 0.25f});
    Part(bar, "Column", PrimitiveMesh::Box, {0, -0.16f, 0.06f}, {0.05f, 0.34f, 0.05f}, kDark, {-20, 0, 0});
    return bar;
}

// The fork and mudguard at the front wheel's centre.
Transform* Fork(Transform* parent, const VehicleModel& m) {
    Transform* fork = Node(parent, "Fork", RickshawLook::kFrontWheel);
    Part(fork, "Mudguard", PrimitiveMesh::Arch, {0, 0.19f, 0}, {0.74f, 0.38f, 0.24f}, m.body, {0, 90, 0});
    for (float x : {-0.13f, 0.13f})
        Part(fork, "ForkLeg", PrimitiveMesh::Box, {x, 0.2f, -0.04f}, {0.04f, 0.42f, 0.05f}, kChrome,
             {-12, 0, 0});
    return fork;
}

}  // namespace

RickshawLook RickshawLook::Build(Transform& root, const VehicleModel& model, bool wheelsOnBody) {
    RickshawLook look;
    // Where no shadow map is drawn, a soft patch under the wheels still sets it on the road.
    root.gameObject()->AddComponent<engine::BlobShadow>()->size = {1.9f, 3.3f};
    look.body = Node(&root, "Body", {});
    Transform* body = look.body;
    Cabin(body, model);
    Front(body, model);
    Canopy(body, model);
    Rear(body, model);
    look.handlebar = Handlebar(body);
    look.driverSeat = Node(body, "DriverSeat", {0, 1.07f, 0.02f});
    look.bench = Node(body, "Seats", {0, 1.04f, -0.93f});

    Transform* wheels = wheelsOnBody ? body : &root;
    look.fork = Fork(wheels, model);
    look.frontWheel = Wheel(look.fork, "WheelFront", {});
    look.rearWheels[0] = Wheel(wheels, "WheelRearLeft", kRearWheelLeft);
    look.rearWheels[1] = Wheel(wheels, "WheelRearRight", kRearWheelRight);
    return look;
}

}  // namespace vehicle

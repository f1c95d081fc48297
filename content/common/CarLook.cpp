/*
 * Assembles traffic vehicles from boxes and cylinders under a given root, in its local space, with
 * the ground at y = 0 and the front at +z. Build picks the body style; that style's builder places
 * its panels, then shared helpers add the lamps, bumpers and wheels. The result carries the
 * renderer of the painted panel and the overall dimensions. No state is kept between calls, so
 * building twice under one root stacks a second vehicle on the first.
 */
#include "content/common/CarLook.h"

#include <string>

#include "content/common/Shapes.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/engine/SceneObject.h"

using namespace engine;
using namespace content::shapes;

namespace content {

namespace {

const Color kGlass{0.16f, 0.22f, 0.3f};
const Color kTyre{0.07f, 0.07f, 0.07f};
const Color kHub{0.62f, 0.63f, 0.66f};
const Color kTrim{0.12f, 0.12f, 0.13f};  // bumpers, sills, grille
const Color kHeadlight{1.0f, 0.96f, 0.8f};
const Color kTaillight{0.9f, 0.08f, 0.05f};
constexpr float kClearance = 0.3f;  // the body's underside above the ground

MeshRenderer* Part(const char* name, Transform* parent, Vector3 at, Vector3 size, Color c,
                   bool glow = false) {
    auto* r = Shape(name, parent, PrimitiveMesh::Box, at, size, c)->GetComponent<MeshRenderer>();
    r->emissive = glow;
    return r;
}

// The centre sits one radius up, so the tyre touches y = 0, and the 90 degree turn about z lays
// the cylinder's axis across the vehicle.
void Wheel(Transform* parent, int n, float x, float z, float radius) {
    const float d = 2 * radius;
    Shape("Wheel" + std::to_string(n), parent, PrimitiveMesh::Cylinder, {x, radius, z}, {d, 0.26f, d}, kTyre,
          {0, 0, 90});
    // The hub shifts outwards on either side: its outer face is 0.1 + 0.04 = 0.14 from the wheel's
    // centre, just past the tyre's 0.13, so the tyre does not hide it.
    const float side = x < 0 ? -1.0f : 1.0f;
    Shape("Hub" + std::to_string(n), parent, PrimitiveMesh::Cylinder, {x + side * 0.1f, radius, z},
          {d * 0.55f, 0.08f, d * 0.55f}, kHub, {0, 0, 90});
}

// Lamps and bumpers at both ends of a body `w` wide and `l` long whose lamps sit at height `y`.
void Ends(Transform* t, float w, float l, float y, float bumperY) {
    for (float side : {-1.0f, 1.0f}) {
        // Lamps are 0.04 deep and centred 0.01 beyond the body's end, so they sink 0.01 into the
        // panel and show 0.03.
        Part("Headlight", t, {side * w * 0.34f, y, l / 2 + 0.01f}, {w * 0.2f, 0.14f, 0.04f}, kHeadlight,
             true);
        Part("Taillight", t, {side * w * 0.38f, y, -l / 2 - 0.01f}, {w * 0.14f, 0.18f, 0.04f}, kTaillight,
             true);
    }
    Part("BumperF", t, {0, bumperY, l / 2 + 0.04f}, {w + 0.04f, 0.2f, 0.12f}, kTrim);
    Part("BumperR", t, {0, bumperY, -l / 2 - 0.04f}, {w + 0.04f, 0.2f, 0.12f}, kTrim);
}

// A car: a painted lower body, a glasshouse with a roof, and four wheels.
struct CarShape {
    float w, l, bodyH;  // lower body
    // cabinZ is the middle of the glasshouse along the vehicle; a negative value moves it towards
    // the tail.
    float cabinL, cabinH, cabinZ;
    float roofInset;  // the roof is this much narrower than the body
    Color roof;
    float wheelbase;  // half of it
    float wheelRadius;
};

CarLook Car(Transform* t, const CarShape& s, Color paint) {
    CarLook look;
    // Heights stack from here: the hatchback's body ends at 0.3 + 0.62 = 0.92, its glass at 1.52
    // and its roof at 1.6, which is also the extent's height.
    const float top = kClearance + s.bodyH;
    look.paint = (Part("Body", t, {0, kClearance + s.bodyH / 2, 0}, {s.w, s.bodyH, s.l}, paint));
    // Wider than the body by 0.01 a side, so the two do not share a plane and flicker.
    Part("Sill", t, {0, kClearance + 0.06f, 0}, {s.w + 0.02f, 0.12f, s.l - 0.3f}, kTrim);
    const float cabinW = s.w - s.roofInset;
    Part("Glass", t, {0, top + s.cabinH / 2, s.cabinZ}, {cabinW, s.cabinH, s.cabinL}, kGlass);
    Part("Roof", t, {0, top + s.cabinH + 0.04f, s.cabinZ}, {cabinW + 0.04f, 0.08f, s.cabinL * 0.86f}, s.roof);
    Ends(t, s.w, s.l, kClearance + s.bodyH * 0.7f, kClearance + 0.12f);
    int n = 0;
    for (float x : {-s.w / 2 + 0.1f, s.w / 2 - 0.1f})
        for (float z : {-s.wheelbase, s.wheelbase}) Wheel(t, n++, x, z, s.wheelRadius);
    look.extent = {s.w, top + s.cabinH + 0.08f, s.l + 0.1f};
    return look;
}

CarLook Van(Transform* t, Color paint) {
    constexpr float w = 1.9f, l = 4.8f, h = 1.75f;
    CarLook look;
    look.paint = (Part("Body", t, {0, kClearance + h / 2, 0}, {w, h, l}, paint));
    // The windows are glass set a hair proud of the panels: the windscreen and a band along
    // the front half of the sides; the rear is the cargo space.
    const float band = kClearance + h * 0.72f;
    Part("Windscreen", t, {0, band, l / 2 - 0.02f}, {w - 0.2f, h * 0.36f, 0.08f}, kGlass);
    Part("SideGlass", t, {0, band, l * 0.18f}, {w + 0.02f, h * 0.3f, l * 0.5f}, kGlass);
    // One thin box through the whole body draws the line on both sides, just behind the side
    // glass, which ends at z = 0.864 - 1.2 = -0.336.
    Part("DoorLine", t, {0, kClearance + h * 0.45f, -l * 0.12f}, {w + 0.02f, h * 0.7f, 0.04f}, kTrim);
    Part("Sill", t, {0, kClearance + 0.06f, 0}, {w + 0.02f, 0.12f, l - 0.3f}, kTrim);
    Ends(t, w, l, kClearance + 0.55f, kClearance + 0.12f);
    int n = 0;
    for (float x : {-w / 2 + 0.1f, w / 2 - 0.1f})
        for (float z : {-1.55f, 1.5f}) Wheel(t, n++, x, z, 0.36f);
    look.extent = {w, kClearance + h, l + 0.1f};
    return look;
}

CarLook Bus(Transform* t, Color paint) {
    constexpr float w = 2.3f, l = 7.6f, lower = 1.05f, windows = 0.85f;
    CarLook look;
    const float bandY = kClearance + lower + windows / 2;
    look.paint = (Part("Body", t, {0, kClearance + lower / 2, 0}, {w, lower, l}, paint));
    // One glass band all round, cut into windows by the pillars.
    Part("Windows", t, {0, bandY, 0}, {w - 0.04f, windows, l - 0.04f}, kGlass);
    // Seven pillars from z = -3.5 to 3.5, about 1.17 apart; each spans the full width, so one box
    // serves both sides.
    for (int p = 0; p <= 6; ++p)
        Part("Pillar", t, {0, bandY, -l / 2 + 0.3f + (l - 0.6f) * static_cast<float>(p) / 6},
             {w + 0.02f, windows, 0.14f}, kTrim);
    Part("Roof", t, {0, kClearance + lower + windows + 0.12f, 0}, {w, 0.24f, l}, Color{0.93f, 0.93f, 0.9f});
    Part("Sign", t, {0, kClearance + lower + windows - 0.1f, l / 2 + 0.02f}, {w * 0.6f, 0.2f, 0.04f},
         Color{1.0f, 0.7f, 0.15f}, true);
    // On the +x side only. Its outer face at x = 1.175 lies beyond the pillars' 1.16, so the
    // pillar at z = 2.33 does not cut across it.
    Part("Door", t, {w / 2 + 0.01f, kClearance + (lower + windows) / 2, l * 0.32f},
         {0.03f, lower + windows - 0.1f, 0.9f}, kGlass);
    Ends(t, w, l, kClearance + 0.45f, kClearance + 0.12f);
    int n = 0;
    for (float x : {-w / 2 + 0.15f, w / 2 - 0.15f})
        for (float z : {-2.6f, 2.5f}) Wheel(t, n++, x, z, 0.45f);
    look.extent = {w, kClearance + lower + windows + 0.24f, l + 0.1f};
    return look;
}

CarLook Truck(Transform* t, Color paint) {
    constexpr float w = 2.2f, l = 7.0f, cabL = 1.9f, cabH = 1.9f, boxH = 2.4f;
    CarLook look;
    const float cabZ = l / 2 - cabL / 2;
    look.paint = (Part("Cab", t, {0, kClearance + 0.2f + cabH / 2, cabZ}, {w, cabH, cabL}, paint));
    Part("Windscreen", t, {0, kClearance + 0.2f + cabH * 0.72f, l / 2 + 0.01f},
         {w - 0.25f, cabH * 0.38f, 0.06f}, kGlass);
    Part("SideGlass", t, {0, kClearance + 0.2f + cabH * 0.72f, cabZ + 0.2f}, {w + 0.02f, cabH * 0.34f, 0.9f},
         kGlass);
    Part("Grille", t, {0, kClearance + 0.55f, l / 2 + 0.02f}, {w * 0.5f, 0.4f, 0.04f}, kTrim);
    Part("Chassis", t, {0, kClearance + 0.1f, 0}, {w * 0.8f, 0.3f, l - 0.2f}, kTrim);
    // Leaves a 0.2 gap behind the cab: the cargo box is 4.9 long, from z = -3.5 to 1.4, and the
    // cab starts at 1.6.
    const float boxL = l - cabL - 0.2f;
    Part("Cargo", t, {0, kClearance + 0.25f + boxH / 2, -l / 2 + boxL / 2}, {w + 0.1f, boxH, boxL},
         Color{0.92f, 0.92f, 0.9f});
    Part("CargoStripe", t, {0, kClearance + 0.25f + boxH * 0.3f, -l / 2 + boxL / 2},
         {w + 0.12f, 0.35f, boxL - 0.4f}, Color{0.85f, 0.2f, 0.15f});
    Ends(t, w, l, kClearance + 0.6f, kClearance + 0.15f);
    int n = 0;
    // Three axles: one under the cab and a rear pair 1.1 apart, which leaves 0.2 between tyres 0.9
    // across.
    for (float x : {-w / 2 + 0.15f, w / 2 - 0.15f})
        for (float z : {cabZ - 0.1f, -l / 2 + 1.0f, -l / 2 + 2.1f}) Wheel(t, n++, x, z, 0.45f);
    look.extent = {w + 0.1f, kClearance + 0.25f + boxH, l + 0.1f};
    return look;
}

}  // namespace

CarLook CarLook::Build(Transform& root, Type type, Color paintColor) {
    Transform* t = &root;
    switch (type) {
        case Type::Hatchback:
            // Short, with the glasshouse running to the tail.
            return Car(t, {1.7f, 3.8f, 0.62f, 2.3f, 0.6f, -0.55f, 0.12f, Color::white(), 1.2f, 0.32f},
                       paintColor);
        case Type::Sedan:
            // The cabin runs from z = -1.3 to 0.9 on a body ending at 2.2 either way, which leaves
            // a 0.9 boot and a 1.3 bonnet.
            return Car(t, {1.8f, 4.4f, 0.62f, 2.2f, 0.58f, -0.2f, 0.16f, kTrim, 1.4f, 0.33f}, paintColor);
        case Type::Van:
            return Van(t, paintColor);
        case Type::Bus:
            return Bus(t, paintColor);
        case Type::Truck:
            return Truck(t, paintColor);
    }
    // Reached only by a value outside the enumerators; `paint` is then null.
    return {};
}

}  // namespace content

/*
 * Builds the road's traffic cars as engine templates, one for each entry in a fixed model table.
 * RegisterTrafficCars gives each template not yet registered a builder that calls BuildCar, which
 * puts the body, colliders, shadow, hidden explosion and controller on the root it receives. A
 * model's paints become small textures held by the controller, and the first of them goes on the
 * car's material.
 */
#include "content/endless/TrafficCars.h"

#include <algorithm>
#include <memory>

#include "content/common/CarLook.h"
#include "content/common/Shapes.h"
#include "game/endless/EndlessNames.h"
#include "game/endless/normalTrafficCarController.h"
#include "platform/engine/BlobShadow.h"
#include "platform/engine/Templates.h"
#include "platform/engine/Texture2D.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/Rigidbody.h"

using namespace engine;
using namespace content::shapes;

namespace content::endless {

namespace {

struct CarModel {
    const char* name;
    CarLook::Type type;
    std::vector<Color> paints;
};

// A paint job: the base colour, a little darker along the bottom of each panel and lighter
// along its top, so that the flat panels read as rounded and repainted cars apart at a
// distance.
std::shared_ptr<Texture2D> Paint(Color base) {
    constexpr int kSide = 16;
    auto texture = std::make_shared<Texture2D>(kSide, kSide, TextureFormat::RGB24);
    texture->filterMode = FilterMode::Bilinear;
    // Lightening can push a channel past 1, so it is capped: 0.95 * 1.2 = 1.14 becomes 1.
    auto shade = [&](float f) {
        return Color{std::min(1.0f, base.r * f), std::min(1.0f, base.g * f), std::min(1.0f, base.b * f)};
    };
    // Of the 16 rows, 0 to 2 are darkened, 14 and 15 lightened, and the rest keep the base colour.
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            texture->SetPixel(x, y, y < 3 ? shade(0.7f) : (y >= kSide - 2 ? shade(1.2f) : base));
    texture->Apply();
    return texture;
}

void BuildCar(SceneObject& root, const CarModel& m) {
    root.tag = EndlessNames::kTrafficCarTag;
    root.layer = EndlessNames::kTrafficLayer;
    auto* body = root.AddComponent<Rigidbody>();
    body->mass = 5.0f;
    const CarLook look = CarLook::Build(*root.transform(), m.type, Color::white());
    const Vector3 e = look.extent;
    root.AddComponent<BlobShadow>()->size = {e.x + 0.4f, e.z + 0.5f};
    // Raising the centre by half the height puts the underside of the box at the root's y = 0.
    AddBox(&root, e, false, {0, e.y / 2, 0});

    // Side contacts with a runner that is changing lanes arrive through this wider, shorter zone;
    // a runner hitting the rear meets the solid body first.
    SceneObject* side = Node("SideZone", root.transform());
    side->tag = EndlessNames::kTrafficCarTag;
    // Reaches 0.6 beyond the body on each side but stops 0.5 short of each end, and spans heights
    // 0.2 to 1.4.
    AddBox(side, {e.x + 1.2f, 1.2f, e.z - 1.0f}, true, {0, 0.8f, 0});

    // Created inactive and handed to the controller below, so a newly built car shows no fire.
    SceneObject* explosion = Node("Explosion", root.transform(), {0, 1.2f, 0}, false);
    Shape("Fire", explosion->transform(), PrimitiveMesh::Sphere, {}, {3.2f, 2.6f, 3.2f},
          Color{1.0f, 0.55f, 0.1f})
        ->GetComponent<MeshRenderer>()
        ->emissive = true;
    Shape("Core", explosion->transform(), PrimitiveMesh::Sphere, {0, 0.2f, 0}, {1.8f, 1.6f, 1.8f},
          Color{1.0f, 0.9f, 0.3f})
        ->GetComponent<MeshRenderer>()
        ->emissive = true;
    Shape("Smoke", explosion->transform(), PrimitiveMesh::Sphere, {0.3f, 1.6f, -0.4f}, {2.2f, 1.6f, 2.2f},
          Color{0.2f, 0.2f, 0.2f});

    auto* car = root.AddComponent<normalTrafficCarController>();
    car->Explosion = explosion;
    car->carMt = look.paint;
    // Textures keep the order of the model's paints. The front() call after this needs at least
    // one, so a model must never have an empty paint list.
    for (const Color& c : m.paints) car->carTs.push_back(Paint(c));
    look.paint->texture = car->carTs.front();
}

// One template per model: the traffic manager picks among four.
const std::vector<CarModel>& Models() {
    // Static because the registered builders hold references to these entries, which must stay in
    // place for as long as a builder can run.
    static const std::vector<CarModel> models = {
        {"TrafficHatchback",
         CarLook::Type::Hatchback,
         {{0.85f, 0.15f, 0.12f}, {0.95f, 0.75f, 0.1f}, {0.2f, 0.6f, 0.85f}, {0.9f, 0.9f, 0.88f}}},
        {"TrafficSedan",
         CarLook::Type::Sedan,
         {{0.1f, 0.25f, 0.7f}, {0.85f, 0.85f, 0.85f}, {0.15f, 0.15f, 0.15f}, {1.0f, 0.8f, 0.05f}}},
        {"TrafficVan", CarLook::Type::Van, {{0.95f, 0.95f, 0.95f}, {0.3f, 0.55f, 0.3f}, {0.6f, 0.6f, 0.65f}}},
        {"TrafficBus", CarLook::Type::Bus, {{0.9f, 0.45f, 0.1f}, {0.2f, 0.5f, 0.75f}, {0.75f, 0.15f, 0.15f}}},
    };
    return models;
}

}  // namespace

std::vector<std::string> RegisterTrafficCars() {
    std::vector<std::string> names;
    for (const CarModel& m : Models()) {
        // A repeated call registers nothing twice but still returns the full list of names.
        if (!Templates::Has(m.name))
            Templates::Register(m.name, [&m](SceneObject& root) { BuildCar(root, m); });
        names.emplace_back(m.name);
    }
    return names;
}

}  // namespace content::endless

#include "content/endless/TrafficCars.h"

#include <algorithm>
#include <memory>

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
    Vector3 body;   // main body box
    Vector3 cabin;  // glass house on top of it
    float cabinZ;   // its offset along the car
    std::vector<Color> paints;
    bool roofSign;  // taxi light
    bool cargoBed;  // open bed behind the cabin
};

const Color kGlass{0.15f, 0.2f, 0.28f};
const Color kTyre{0.08f, 0.08f, 0.08f};

void Wheels(Transform* parent, float halfWidth, float halfLength) {
    int n = 0;
    for (float x : {-halfWidth, halfWidth})
        for (float z : {-halfLength, halfLength})
            Shape("Wheel" + std::to_string(n++), parent, PrimitiveMesh::Cylinder, {x, 0.35f, z},
                  {0.7f, 0.25f, 0.7f}, kTyre, {0, 0, 90});
}

// A paint job: the base colour with a darker waist stripe and a lighter roof edge, so that
// repainted cars read apart at a distance.
std::shared_ptr<Texture2D> Paint(Color base) {
    constexpr int kSide = 16;
    auto texture = std::make_shared<Texture2D>(kSide, kSide, TextureFormat::RGB24);
    texture->filterMode = FilterMode::Point;
    const Color stripe{base.r * 0.55f, base.g * 0.55f, base.b * 0.55f};
    const Color edge{std::min(1.0f, base.r + 0.2f), std::min(1.0f, base.g + 0.2f),
                     std::min(1.0f, base.b + 0.2f)};
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            texture->SetPixel(x, y, (y == 6 || y == 7) ? stripe : (y >= kSide - 2 ? edge : base));
    texture->Apply();
    return texture;
}

void BuildCar(SceneObject& root, const CarModel& m) {
    root.tag = EndlessNames::kTrafficCarTag;
    root.AddComponent<BlobShadow>()->size = {m.body.x + 0.4f, m.body.z + 0.5f};
    auto* body = root.AddComponent<Rigidbody>();
    body->mass = 5.0f;
    const float height = m.body.y + (m.cargoBed ? 0.0f : m.cabin.y);
    AddBox(&root, {m.body.x, height + 0.3f, m.body.z}, false, {0, (height + 0.3f) / 2, 0});

    // Side contacts with a runner that is changing lanes arrive through this wider, shorter zone;
    // a runner hitting the rear meets the solid body first.
    SceneObject* side = Node("SideZone", root.transform());
    side->tag = EndlessNames::kTrafficCarTag;
    AddBox(side, {m.body.x + 1.2f, 1.2f, m.body.z - 1.0f}, true, {0, 0.8f, 0});

    SceneObject* paintShape = Shape("Body", root.transform(), PrimitiveMesh::Box, {0, 0.3f + m.body.y / 2, 0},
                                    m.body, m.paints.front());
    Shape("Cabin", root.transform(), PrimitiveMesh::Box, {0, 0.3f + m.body.y + m.cabin.y / 2, m.cabinZ},
          m.cabin, kGlass);
    if (m.roofSign)
        Shape("RoofSign", root.transform(), PrimitiveMesh::Box,
              {0, 0.3f + m.body.y + m.cabin.y + 0.12f, m.cabinZ}, {0.6f, 0.25f, 0.3f},
              Color{1.0f, 0.95f, 0.6f});
    if (m.cargoBed)
        Shape("Bed", root.transform(), PrimitiveMesh::Box, {0, 0.3f + m.body.y + 0.15f, -m.body.z * 0.25f},
              {m.body.x, 0.3f, m.body.z * 0.45f}, Color{0.3f, 0.25f, 0.2f});
    Shape("LampL", root.transform(), PrimitiveMesh::Box, {-m.body.x * 0.35f, 0.6f, -m.body.z / 2},
          {0.3f, 0.15f, 0.05f}, Color::red())
        ->GetComponent<MeshRenderer>()
        ->emissive = true;
    Shape("LampR", root.transform(), PrimitiveMesh::Box, {m.body.x * 0.35f, 0.6f, -m.body.z / 2},
          {0.3f, 0.15f, 0.05f}, Color::red())
        ->GetComponent<MeshRenderer>()
        ->emissive = true;
    Wheels(root.transform(), m.body.x / 2 - 0.05f, m.body.z / 2 - 0.8f);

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
    car->carMt = paintShape->GetComponent<MeshRenderer>();
    for (const Color& c : m.paints) car->carTs.push_back(Paint(c));
    paintShape->GetComponent<MeshRenderer>()->texture = car->carTs.front();
}

const std::vector<CarModel>& Models() {
    static const std::vector<CarModel> models = {
        {"TrafficSedan",
         {1.8f, 0.7f, 4.2f},
         {1.6f, 0.6f, 2.2f},
         -0.2f,
         {{0.75f, 0.1f, 0.1f}, {0.1f, 0.25f, 0.7f}, {0.85f, 0.85f, 0.85f}, {0.15f, 0.15f, 0.15f}},
         false,
         false},
        {"TrafficVan",
         {1.9f, 1.1f, 4.6f},
         {1.85f, 0.7f, 3.4f},
         -0.4f,
         {{0.95f, 0.95f, 0.95f}, {0.3f, 0.55f, 0.3f}, {0.6f, 0.6f, 0.65f}},
         false,
         false},
        {"TrafficPickup",
         {1.9f, 0.8f, 4.8f},
         {1.8f, 0.7f, 1.6f},
         0.9f,
         {{0.2f, 0.35f, 0.6f}, {0.55f, 0.3f, 0.1f}, {0.7f, 0.7f, 0.2f}},
         false,
         true},
        {"TrafficTaxi",
         {1.8f, 0.7f, 4.3f},
         {1.6f, 0.6f, 2.1f},
         -0.1f,
         {{1.0f, 0.8f, 0.05f}, {0.1f, 0.1f, 0.1f}, {0.95f, 0.65f, 0.05f}},
         true,
         false},
    };
    return models;
}

}  // namespace

std::vector<std::string> RegisterTrafficCars() {
    std::vector<std::string> names;
    for (const CarModel& m : Models()) {
        if (!Templates::Has(m.name))
            Templates::Register(m.name, [&m](SceneObject& root) { BuildCar(root, m); });
        names.emplace_back(m.name);
    }
    return names;
}

}  // namespace content::endless

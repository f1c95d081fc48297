#include "content/GamePlayScene.h"

#include <iterator>
#include <string>
#include <vector>

#include "content/career/CareerCity.h"
#include "content/career/CareerHud.h"
#include "content/career/CareerLevels.h"
#include "content/career/CareerMinimap.h"
#include "content/career/CrashFeedback.h"
#include "content/career/DecorTemplates.h"
#include "content/career/EngineSound.h"
#include "content/career/LevelContent.h"
#include "content/career/RickshawFittings.h"
#include "content/career/TrafficLoop.h"
#include "content/common/BannerRoom.h"
#include "content/common/CarLook.h"
#include "content/common/HoldButton.h"
#include "content/common/Shapes.h"
#include "game/career/CarColor.h"
#include "game/career/CareerNames.h"
#include "game/career/FindBody.h"
#include "game/career/GameManager.h"
#include "game/career/LevelObjectsData.h"
#include "game/career/LevelObjectsHandler.h"
#include "game/career/ObjAppearanceManager.h"
#include "game/career/TrafficChecker.h"
#include "game/career/lr_LineController.h"
#include "game/career/lr_Testing.h"
#include "platform/engine/BlobShadow.h"
#include "platform/engine/Camera.h"
#include "platform/engine/CameraShake.h"
#include "platform/engine/GameData.h"
#include "platform/engine/Light.h"
#include "platform/engine/LineRenderer.h"
#include "platform/engine/ParticlePool.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Templates.h"
#include "platform/engine/Texture2D.h"
#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/minimap.h"
#include "platform/vehicle.h"

using namespace engine;
using namespace content::career;
using namespace content::shapes;

namespace content {

namespace {

constexpr const char* kDecorAsset = "content/data/GamePlayDecor.json";  // in GameData
// Where the controller stands: the vehicle is spawned here and moved to the level's start
// point before the first physics step.
const Vector3 kControllerPlace{0, 0.6f, -540};

void BuildLight() {
    SceneObject* sun = SceneObject::Create("Sun");
    sun->transform()->SetEulerAngles({50, -35, 0});
    auto* light = sun->AddComponent<Light>();
    light->color = Color{1.0f, 0.96f, 0.88f};
    light->intensity = 1.1f;
    light->ambient = 0.4f;
}

Transform* BuildCamera() {
    SceneObject* cam = SceneObject::Create("Main Camera");
    cam->tag = CareerNames::kMainCameraTag;
    cam->transform()->SetPosition({0, 30, -560});
    cam->AddComponent<Camera>()->farClipPlane = 1500.0f;
    auto* follow = cam->AddComponent<vehicle::VehicleCamera>();  // follows the player vehicle
    follow->distance = 7.5f;
    follow->height = 3.2f;
    cam->AddComponent<CameraShake>();  // after the follower, which sets the rotation it jitters
    return cam->transform();
}

// Sparks, a shake and a bang when the player's vehicle hits a building or a wall. Built after
// the level controller, so that the vehicle it spawns is there when this starts.
void BuildCrashFeedback(Transform* camera) {
    SceneObject* o = SceneObject::Create("CrashFeedback");
    auto* sparks = o->AddComponent<ParticlePool>();
    sparks->capacity = 24;
    sparks->size = 0.22f;
    sparks->color = Color{1.0f, 0.6f, 0.15f};
    sparks->emissive = true;
    sparks->lifetime = 0.5f;
    sparks->speed = 7.0f;
    sparks->drift = {0, 3.0f, 0};
    sparks->gravity = 14.0f;
    sparks->Build();
    auto* feedback = o->AddComponent<CrashFeedback>();
    feedback->sparks = sparks;
    feedback->shake = camera->gameObject()->GetComponent<CameraShake>();
    feedback->sound = o->AddComponent<AudioSource>();
    feedback->sound->playOnAwake = false;
    feedback->bang = AudioClip::NoiseBurst("CareerCrash", 0.6f, 0.6f, 7);
}

// Generated from the placement asset while the scene is built, so that the appearance
// manager created after it finds the generated objects.
void BuildDecoration(Transform* viewer) {
    SceneObject* decor = SceneObject::Create("Decoration");
    auto* handler = decor->AddComponent<LevelObjectsHandler>();
    handler->listData = LevelObjectsData::Load(engine::GameData::File(kDecorAsset));
    for (const char* name : kDecorTemplates) handler->prefabsToGenerate.emplace_back(Templates::Get(name));
    handler->AvailableRamMb = 500;
    handler->generateObjects(true);

    auto* appearance = SceneObject::Create("ObjAppearanceManager")->AddComponent<ObjAppearanceManager>();
    appearance->player = viewer;
    appearance->distanceFromPlayer = 180.0f;
    appearance->processOneFrame = 400;
}

// Thrown where a coin is taken; one pool serves every coin of every level.
ParticlePool* BuildCoinBurst() {
    auto* pool = Node("CoinBurst", nullptr, {})->AddComponent<ParticlePool>();
    pool->capacity = 24;
    pool->size = 0.35f;
    pool->color = Color{1.0f, 0.82f, 0.2f};
    pool->emissive = true;
    pool->lifetime = 0.5f;
    pool->speed = 6.0f;
    pool->gravity = 8.0f;
    pool->Build();
    return pool;
}

// Overhead cables between poles at the first crossing north of the start of level 1.
void BuildPowerLine() {
    SceneObject* line = SceneObject::Create("PowerLine");
    std::vector<Ref<Transform>> points;
    int k = 0;
    for (float z : {-460.0f, -420.0f, -380.0f, -340.0f}) {
        SceneObject* pole = Shape("Pole" + std::to_string(k), line->transform(), PrimitiveMesh::Cylinder,
                                  {-115, 5, z}, {0.3f, 10, 0.3f}, Color{0.35f, 0.25f, 0.18f});
        SceneObject* top = Node("Top", pole->transform(), {0, 4.8f, 0});
        points.emplace_back(top->transform());
        ++k;
    }
    auto* renderer = line->AddComponent<LineRenderer>();
    renderer->color = Color{0.1f, 0.1f, 0.1f};
    renderer->width = 0.06f;
    renderer->emissive = false;
    auto* controller = line->AddComponent<lr_LineController>();
    auto* setup = line->AddComponent<lr_Testing>();
    setup->points = points;
    setup->line = controller;
}

// Painted body textures for the traffic cars: a base colour with a lighter stripe.
std::vector<std::shared_ptr<Texture2D>> CarPaints() {
    const Color bases[] = {{0.8f, 0.1f, 0.1f}, {0.1f, 0.3f, 0.8f}, {0.95f, 0.75f, 0.1f}, {0.15f, 0.6f, 0.3f}};
    std::vector<std::shared_ptr<Texture2D>> paints;
    for (Color base : bases) {
        auto t = std::make_shared<Texture2D>(8, 8);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                t->SetPixel(x, y, y == 3 || y == 4 ? Color{0.95f, 0.95f, 0.95f} : base);
        t->Apply();
        paints.push_back(std::move(t));
    }
    return paints;
}

// Traffic on every block of the city: each block's ring road carries three cars in the lane on
// the block's side, live only while the player is in that district (the block and its roads),
// so the cars a player meets are always near and the rest cost nothing. The kinds take turns
// along the blocks, so a district shows three different ones.
SceneObject* TrafficCar(Transform* parent, Vector3 at, const std::vector<std::shared_ptr<Texture2D>>& paints,
                        int index) {
    constexpr float kRide = 0.8f;  // the route runs this high; the looks stand on the ground below
    SceneObject* car = Node("TrafficCar", parent, at + Vector3{0, kRide, 0});
    SceneObject* looks = Node("Looks", car->transform(), {0, -kRide, 0});
    constexpr CarLook::Type kKinds[] = {CarLook::Type::Hatchback, CarLook::Type::Sedan, CarLook::Type::Van,
                                        CarLook::Type::Bus, CarLook::Type::Truck};
    const CarLook look = CarLook::Build(
        *looks->transform(), kKinds[static_cast<size_t>(index) % std::size(kKinds)], Color::white());
    look.paint->gameObject()->AddComponent<FindBody>();
    auto* paint = car->AddComponent<CarColor>();
    paint->carBody.emplace_back(look.paint);
    // One paint per car, picked here so that neighbours differ whatever the seed.
    paint->carTexture = {paints[static_cast<size_t>(index) % paints.size()]};
    // A trigger: the cars give way to the player (TrafficLoop) but never wall in or shove the
    // player's rickshaw at a junction, which would end a timed delivery for nothing.
    AddBox(car, look.extent, true, {0, look.extent.y / 2 - kRide, 0});
    auto* blob = car->AddComponent<BlobShadow>();
    blob->size = {look.extent.x + 0.4f, look.extent.z + 0.5f};
    blob->drop = kRide;
    auto* body = car->AddComponent<Rigidbody>();
    body->isKinematic = true;
    body->useGravity = false;
    return car;
}

void BuildTraffic() {
    const auto paints = CarPaints();
    const auto& g = CareerCity::kRoadLines;
    constexpr float kLane = 4.0f;  // from the road's centre line to the lane's
    constexpr int kCarsPerRing = 3;
    SceneObject* traffic = Node("Traffic", nullptr, {});
    int block = 0;
    for (size_t i = 0; i + 1 < g.size(); ++i) {
        for (size_t j = 0; j + 1 < g.size(); ++j, ++block) {
            const float x0 = g[i] + kLane, x1 = g[i + 1] - kLane, z0 = g[j] + kLane, z1 = g[j + 1] - kLane;
            const std::vector<Vector3> ring{{x0, 0, z0}, {x1, 0, z0}, {x1, 0, z1}, {x0, 0, z1}};
            const Vector3 centre{(g[i] + g[i + 1]) / 2, 3, (g[j] + g[j + 1]) / 2};
            const float span = g[i + 1] - g[i] + CareerCity::kRoadWidth;
            SceneObject* district = Zone("TrafficDistrict" + std::to_string(block), "Untagged",
                                         traffic->transform(), centre, {span, 8, span});
            auto* checker = district->AddComponent<TrafficChecker>();
            SceneObject* route = Node("TrafficRoute" + std::to_string(block), traffic->transform(), {}, true);
            const float side = x1 - x0;  // a square ring
            for (int k = 0; k < kCarsPerRing; ++k) {
                // Evenly along the ring: `along` metres from the first corner.
                const float along = 4 * side * static_cast<float>(k) / kCarsPerRing;
                const size_t leg = static_cast<size_t>(along / side) % 4;
                const Vector3 a = ring[leg], b = ring[(leg + 1) % 4];
                const Vector3 at = a + (b - a) * ((along - side * static_cast<float>(leg)) / side);
                SceneObject* car = TrafficCar(route->transform(), at, paints, block + k);
                auto* drive = car->AddComponent<TrafficLoop>();
                drive->points = ring;
                drive->next = (leg + 1) % 4;
                car->transform()->LookAt(b + Vector3{0, 0.8f, 0});
            }
            route->SetActive(false);
            checker->paths.emplace_back(route);
        }
    }
}

}  // namespace

void BuildMinimap(RectTransform* frame) {
    auto* map = SceneObject::Create("Minimap")->AddComponent<minimap::Minimap>();
    map->viewRadius = 160.0f;
    // Over the HUD's frame (1920 x 1080 layout, 40 from the top right corner, 320 square), and
    // kept on it by the feed below on any other window shape.
    map->screenRect = Rect{(1920.0f - 40 - 320) / 1920.0f, 40 / 1080.0f, 320 / 1920.0f, 320 / 1080.0f};
    map->gameObject()->AddComponent<CareerMinimap>()->frame = frame;
}

void RegisterGamePlayTemplates() {
    if (!Templates::Has(kRouteArrowTemplate)) RegisterRouteArrowTemplate();
    if (!Templates::Has(kDecorTemplates[0])) RegisterDecorTemplates();
    InstallRickshawFittings();
}

void BuildGamePlay(Scene&) {
    RegisterGamePlayTemplates();
    ui::RequestTopBanner(false);
    BuildLight();
    Transform* camera = BuildCamera();
    CareerCity::Build(SceneObject::Create("City")->transform());

    SceneObject* controller = SceneObject::Create("GameManager");
    controller->transform()->SetPosition(kControllerPlace);
    auto* gm = controller->AddComponent<GameManager>();
    CareerHud hud = CareerHud::Build(*gm);
    // The on-screen pedals feed the vehicle package's player input, alongside the keys.
    auto* pedals = controller->AddComponent<vehicle::PedalControls>();
    hud.accelerator->onPress.AddPersistentListener(pedals, &vehicle::PedalControls::PressThrottle);
    hud.accelerator->onRelease.AddPersistentListener(pedals, &vehicle::PedalControls::ReleaseThrottle);
    hud.brake->onPress.AddPersistentListener(pedals, &vehicle::PedalControls::PressBrake);
    hud.brake->onRelease.AddPersistentListener(pedals, &vehicle::PedalControls::ReleaseBrake);
    hud.left->onPress.AddPersistentListener(pedals, &vehicle::PedalControls::PressLeft);
    hud.left->onRelease.AddPersistentListener(pedals, &vehicle::PedalControls::ReleaseSteer);
    hud.right->onPress.AddPersistentListener(pedals, &vehicle::PedalControls::PressRight);
    hud.right->onRelease.AddPersistentListener(pedals, &vehicle::PedalControls::ReleaseSteer);
    BuildMinimap(hud.minimap);
    BuildCrashFeedback(camera);
    auto* engineSound = SceneObject::Create("EngineSound")->AddComponent<AudioSource>();
    engineSound->clip = AudioClip::EngineHum("Engine", 55.0f);
    engineSound->playOnAwake = false;
    engineSound->gameObject()->AddComponent<EngineSound>();

    LevelShared shared;
    shared.infoPanel = hud.infoPanel;
    shared.completePanel = hud.completePanel;
    shared.coinNotice = hud.coinNotice;
    shared.coinSound = hud.coinSound;
    shared.arrow = Templates::Get(kRouteArrowTemplate);
    shared.coinBurst = BuildCoinBurst();

    SceneObject* levels = SceneObject::Create("Levels");
    SceneObject* starts = SceneObject::Create("StartPoints");
    for (int i = 0; i < kCareerLevelCount; ++i) {
        const CareerLevel& level = kCareerLevels[static_cast<size_t>(i)];
        gm->Levels.emplace_back(BuildLevelContent(i, level, levels->transform(), shared));
        SceneObject* start =
            Node("Start" + std::to_string(i + 1), starts->transform(), level.start + Vector3{0, 0.6f, 0});
        start->transform()->SetEulerAngles({0, level.startHeading, 0});
        gm->Positions.emplace_back(start);
        gm->Status.push_back(std::string("Pick up ") + level.passenger + " at " + level.pickupPlace);
        gm->Destination.push_back(std::string("Destination: ") + level.destinationPlace);
        gm->Fare.push_back(FareText(level));
        gm->time.push_back(TimeLimit(level));
    }

    BuildDecoration(camera);
    BuildPowerLine();
    BuildTraffic();
}

}  // namespace content

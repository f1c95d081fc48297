/*
 * Assembles the endless-runner scene in code: two road patches that leapfrog each other, the
 * player's rickshaw, a stock of pickups, a ramp truck, a helicopter, and the HUD. Helpers build
 * each object and return it or store it in the list of its manager; BuildRozarovEdazo then
 * connects them through pointers on the runner, the traffic manager and the game controller.
 * Contacts are told apart by the tags on trigger zones. Order matters: traffic cars are registered
 * before their templates are fetched, and the runner exists before whatever follows or steers it.
 */
#include "content/RozarovEdazoScene.h"

#include <cmath>
#include <string>

#include "content/career/Figures.h"
#include "content/common/BannerRoom.h"
#include "content/common/CounterPulse.h"
#include "content/common/Shapes.h"
#include "content/endless/EndlessHud.h"
#include "content/endless/EndlessMusic.h"
#include "content/endless/PickupLooks.h"
#include "content/endless/RoadsideDressing.h"
#include "content/endless/RunnerEngineSound.h"
#include "content/endless/SwipeSteering.h"
#include "content/endless/TrafficCars.h"
#include "game/endless/CoinsMovement.h"
#include "game/endless/EndlessNames.h"
#include "game/endless/HeliController.h"
#include "game/endless/HeliFan.h"
#include "game/endless/PickupSpark.h"
#include "game/endless/myCameraFolloiwScript.h"
#include "game/endless/myGameController.h"
#include "game/endless/myPlayerMoves.h"
#include "game/endless/myRAmpController.h"
#include "game/endless/myTrackControllerScript.h"
#include "game/endless/myTrafficManager.h"
#include "game/shell/GameKeys.h"
#include "platform/engine/Camera.h"
#include "platform/engine/CameraShake.h"
#include "platform/engine/Light.h"
#include "platform/engine/Mathf.h"
#include "platform/engine/ParticlePool.h"
#include "platform/engine/Settings.h"
#include "platform/engine/Templates.h"
#include "platform/engine/animation/Animator.h"
#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/CapsuleCollider.h"
#include "platform/engine/physics/Physics.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/physics/SphereCollider.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "platform/vehicle.h"

using namespace engine;
using namespace content::endless;
using namespace content::shapes;

namespace content {

namespace {

// Taken from the runner's own class, so the road built here and the movement code share one
// length.
constexpr float kPatchLength = myPlayerMoves::kRoadPatchLength;
constexpr float kRoadHalfWidth = 7.5f;
constexpr float kSpawnAhead = 120.0f;  // how far ahead of the runner things appear
constexpr float kCheckpointSpacing = 200.0f;
constexpr float kRunnerStartZ = 10.0f;
constexpr float kStartSpeed = 0.8f;  // per physics step: 40 units/s at 50 steps/s
constexpr float kCameraDistance = 9.0f;

const Color kAsphalt{0.22f, 0.22f, 0.24f};
const Color kGrass{0.25f, 0.55f, 0.2f};
const Color kCoin{1.0f, 0.8f, 0.1f};

// Looks on the object itself, not its children. Glow() uses the result unchecked, so pass it only
// objects that carry a renderer, such as those from Shape().
MeshRenderer* Renderer(SceneObject* o) {
    return o->GetComponent<MeshRenderer>();
}

void Glow(SceneObject* o) {
    Renderer(o)->emissive = true;
}

// ---- road ----

// Pedestrian islands on the lane lines, a few per patch: people waiting to cross stand on them,
// and a lane change that runs into one ("People") swerves back to the lane it came from. A
// runner settled in its lane passes them by.
void PedestrianIslands(Transform* patch) {
    constexpr float kIslandLength = 24.0f;
    // The order switches between inner and outer lines on both sides, so consecutive islands do
    // not block the same lane change; the fifth island is back on the first line.
    const float lines[] = {1.25f, -3.75f, -1.25f, 3.75f};
    int k = 0;
    // Islands stand at 250, 650 and so on, while the checkpoint gantries stand at 150, 350, 550,
    // 750. Each island is thus 100 units from the nearest gantry, and the loop limit keeps a whole
    // island length free at the patch end.
    for (float z = 250.0f; z < kPatchLength - kIslandLength; z += 400.0f, ++k) {
        const float x = lines[k % 4];
        // Everything on the island hangs from this zone, whose origin is 1 unit up, so child
        // heights are offset: the kerb at -0.92 is centred at 0.08 and, being 0.16 high, rests on
        // the road.
        SceneObject* island = Zone("PeopleIsland" + std::to_string(k), EndlessNames::kPeopleTag, patch,
                                   {x, 1.0f, z}, {0.6f, 2.0f, kIslandLength});
        Shape("Kerb", island->transform(), PrimitiveMesh::Box, {0, -0.92f, 0}, {0.5f, 0.16f, kIslandLength},
              Color{0.7f, 0.7f, 0.68f});
        for (float along : {-6.0f, 5.0f}) {
            SceneObject* person = Node("Person", island->transform(), {0, -0.85f, along});
            Shape("Body", person->transform(), PrimitiveMesh::Cylinder, {0, 0.75f, 0}, {0.36f, 0.9f, 0.3f},
                  Color{0.2f + 0.3f * static_cast<float>(k % 2), 0.3f, 0.6f});
            Shape("Head", person->transform(), PrimitiveMesh::Sphere, {0, 1.45f, 0}, {0.3f, 0.3f, 0.3f},
                  Color{0.75f, 0.55f, 0.4f});
        }
    }
}

// Where every run starts (and starts again after a retry): a gate with a chime and a sparkle
// as the rickshaw rolls through it ("Respawn").
void StartGate() {
    // Has no parent, so it stays at the start when the road patches move on. It stands at z 18, 8
    // units past the runner's starting point, and spans the full road width so that every lane
    // passes through.
    SceneObject* gate = Zone("StartGate", EndlessNames::kCoinSoundTag, nullptr,
                             {0, 2.5f, kRunnerStartZ + 8.0f}, {2 * kRoadHalfWidth, 5.0f, 1.0f});
    for (float x : {-kRoadHalfWidth - 0.5f, kRoadHalfWidth + 0.5f})
        Shape("Pole", gate->transform(), PrimitiveMesh::Box, {x, 1.0f, 0}, {0.3f, 7.0f, 0.3f}, Color::gray());
    // Eight tiles of 1.875 fill the 15 units between the road edges exactly; their centres run
    // from -6.5625 to 6.5625.
    for (int c = 0; c < 8; ++c)
        Shape("Check" + std::to_string(c), gate->transform(), PrimitiveMesh::Box,
              {-kRoadHalfWidth + kRoadHalfWidth / 4 * (static_cast<float>(c) + 0.5f), 4.2f, 0},
              {kRoadHalfWidth / 4, 0.8f, 0.2f}, c % 2 == 0 ? Color::white() : Color{0.1f, 0.1f, 0.1f});
}

// The patch's origin is its near edge and its content runs forward to kPatchLength, so a second
// patch placed one length further on joins without a gap. Everything is a child of the patch and
// moves with it when it is recycled.
SceneObject* RoadPatch(const std::string& name, float z, int seedOffset) {
    SceneObject* patch = Node(name, nullptr, {0, 0, z});
    Transform* t = patch->transform();
    // Centre of the long boxes, since a box extends both ways from its position. The solid box and
    // the asphalt both have their top at height 0; the grass tops out slightly lower, at -0.03.
    const float mid = kPatchLength / 2;
    // One wide solid surface carries everything that is shoved off the lanes too.
    AddBox(patch, {60.0f, 1.0f, kPatchLength}, false, {0, -0.5f, mid});
    Shape("Asphalt", t, PrimitiveMesh::Box, {0, -0.05f, mid}, {2 * kRoadHalfWidth, 0.1f, kPatchLength},
          kAsphalt)
        ->GetComponent<MeshRenderer>()
        ->castShadows = false;
    // The grass starts behind the pavement and the fence, so that nothing is drawn twice there.
    for (float side : {-1.0f, 1.0f})
        Shape(side < 0 ? "GrassL" : "GrassR", t, PrimitiveMesh::Box, {side * 31.75f, -0.08f, mid},
              {41.5f, 0.1f, kPatchLength}, kGrass)
            ->GetComponent<MeshRenderer>()
            ->castShadows = false;
    // The seed offset is used only here. The two patches get different values, so that their
    // roadsides need not look alike.
    DressRoadPatch(*t, kPatchLength, kRoadHalfWidth, seedOffset);

    // Reaching this zone sends the patch behind ahead of this one.
    Zone("SpawnRoad", EndlessNames::kSpawnRoadTag, t, {0, 2.0f, 50.0f}, {2 * kRoadHalfWidth, 4.0f, 2.0f});
    // Checkpoints under sign gantries: difficulty, pickups and the helicopter.
    int k = 0;
    // The first gantry is 150 units into the patch and the others follow every 200; k only keeps
    // the names distinct.
    for (float cz = 150.0f; cz < kPatchLength; cz += kCheckpointSpacing, ++k) {
        // Spans both road edges and stands 5 units high from the ground, so a runner in any lane
        // goes through it.
        SceneObject* gate = Zone("SpawnGifts" + std::to_string(k), EndlessNames::kSpawnGiftsTag, t,
                                 {0, 2.5f, cz}, {2 * kRoadHalfWidth, 5.0f, 1.0f});
        for (float x : {-kRoadHalfWidth - 0.5f, kRoadHalfWidth + 0.5f})
            Shape("Pole", gate->transform(), PrimitiveMesh::Box, {x, 1.0f, 0}, {0.3f, 7.0f, 0.3f},
                  Color::gray());
        // The poles are centred at 8 units either side and are 0.3 wide, so a sign of 16.3 ends
        // flush with their outer faces.
        Shape("Sign", gate->transform(), PrimitiveMesh::Box, {0, 4.2f, 0},
              {2 * kRoadHalfWidth + 1.3f, 1.0f, 0.2f}, Color{0.1f, 0.4f, 0.15f});
    }
    PedestrianIslands(t);
    return patch;
}

// ---- feedback ----

ParticlePool* Particles(const std::string& name, Transform* parent, Vector3 at, int capacity, float size,
                        Color color, bool glow) {
    // Capacity, size, colour and glow are fixed before Build(); callers set the motion values,
    // such as lifetime and speed, on the returned pool afterwards.
    auto* pool = Node(name, parent, at)->AddComponent<ParticlePool>();
    pool->capacity = capacity;
    pool->size = size;
    pool->color = color;
    pool->emissive = glow;
    pool->Build();
    return pool;
}

// Dust off the rear wheels and the boost trail stream as the runner travels; the pickup
// burst and the crash sparks are thrown on demand.
void RunnerFeedback(Transform* runner, myPlayerMoves& moves) {
    ParticlePool* dust =
        Particles("WheelDust", runner, {0, 0.2f, -1.0f}, 16, 0.35f, Color{0.62f, 0.55f, 0.45f}, false);
    // One puff every 2 units: at the starting pace of 40 units/s that is 20 a second, and with 0.6
    // s of life about 12 exist at once, within the capacity of 16.
    dust->perMetre = 0.5f;
    dust->lifetime = 0.6f;
    dust->speed = 0.8f;
    dust->drift = {0, 1.0f, 0};

    ParticlePool* trail =
        Particles("BoostTrail", runner, {0, 0.9f, -1.3f}, 24, 0.3f, Color{0.3f, 0.8f, 1.0f}, true);
    // Twice as dense as the dust. At 40 units/s about 16 particles are alive at once; the capacity
    // of 24 leaves room for speeds up to 60.
    trail->perMetre = 1.0f;
    trail->lifetime = 0.4f;
    trail->speed = 0.6f;
    trail->emitting = false;  // on while boosting
    moves.boostTrail = trail;

    // Given no perMetre value, unlike the two streams above, because it is thrown through
    // moves.pickupBurst when something is collected.
    ParticlePool* burst = Particles("PickupBurst", runner, {0, 1.2f, 1.5f}, 20, 0.22f, kCoin, true);
    burst->lifetime = 0.45f;
    burst->speed = 5.0f;
    burst->gravity = 6.0f;
    moves.pickupBurst = burst;

    ParticlePool* sparks =
        Particles("CrashSparks", runner, {0, 0.9f, 1.2f}, 18, 0.16f, Color{1.0f, 0.6f, 0.15f}, true);
    sparks->lifetime = 0.5f;
    sparks->speed = 7.0f;
    sparks->drift = {0, 3.0f, 0};
    sparks->gravity = 14.0f;
    moves.crashSparks = sparks;
}

// ---- runner ----

void Tilt(Animator& a, float t, float degrees) {
    // Half a sine wave: upright at the start, full lean at the middle, upright again at the end.
    // For -12 degrees, a quarter of the way in gives about -8.5. Clamping t stops the lean from
    // swinging to the other side after the end.
    if (Transform* body = a.transform()->Find("Body"))
        body->SetLocalEulerAngles({0, 0, degrees * std::sin(engine::Mathf::PI * std::min(t, 1.0f))});
}

// Builds the runner with physics on the root and looks below it. The animations move only the
// child "Body", so leaning or jumping leaves the root's position and capsule alone.
SceneObject* Rickshaw() {
    SceneObject* runner = Node("Rickshaw", nullptr, {0, 0, kRunnerStartZ});
    runner->tag = EndlessNames::kRunnerTag;
    auto* rb = runner->AddComponent<Rigidbody>();
    rb->mass = 1.25f;  // a jump's 500 for one step lifts it 8 units/s
    // Contacts and lane changes would otherwise tip the capsule over; visible tilting is left to
    // the animator.
    rb->constraints = kFreezeRotation;
    auto* capsule = runner->AddComponent<CapsuleCollider>();
    // With the height of 1.8 and the centre at 0.9, the capsule's lower end is at the runner's
    // origin, on the road.
    capsule->SetRadius(0.6f);
    capsule->SetHeight(1.8f);
    capsule->SetCenter({0, 0.9f, 0});

    // The rickshaw the player chose in the showroom, its wheels turned by its travel.
    const auto& catalogue = vehicle::Catalogue();
    // A missing setting gives 0, and a stored index outside the catalogue also falls back to 0:
    // with 5 models, both -1 and 5 select the first. The catalogue must hold at least one model.
    const int chosen = Settings::GetInt(GameKeys::kSelectedVehicle, 0);
    const vehicle::VehicleModel& model =
        catalogue[chosen >= 0 && chosen < static_cast<int>(catalogue.size()) ? chosen : 0];
    const vehicle::RickshawLook look = vehicle::RickshawLook::Build(*runner->transform(), model, true);
    auto* roller = runner->AddComponent<vehicle::WheelRoller>();
    roller->wheels = {look.frontWheel, look.rearWheels[0], look.rearWheels[1]};
    roller->fork = look.fork;
    roller->radius = vehicle::RickshawLook::kWheelRadius;
    // Turns the handlebar's position into one relative to the seat, because the driver is parented
    // to the seat. This holds while both share one parent and the seat is not turned or scaled
    // against it.
    const Vector3 grips = look.handlebar->localPosition() - look.driverSeat->localPosition() +
                          Vector3{vehicle::RickshawLook::kGripX, 0, 0};
    career::SeatedFigure("Driver", look.driverSeat, career::kDriverShirt, grips);

    auto* animator = runner->AddComponent<Animator>();
    animator->AddState("MoveRight", 0.4f).sample = [](Animator& a, float t) { Tilt(a, t, -12.0f); };
    animator->AddState("MoveLeft", 0.4f).sample = [](Animator& a, float t) { Tilt(a, t, 12.0f); };
    // Three full left-right swings that fade out: the first peak, at t = 1/12, is 16.5 degrees,
    // and the factor (1 - t) brings the body straight again at the end.
    animator->AddState("SlowingDown", 1.0f).sample = [](Animator& a, float t) {
        if (Transform* b = a.transform()->Find("Body"))
            b->SetLocalEulerAngles(
                {0, 18.0f * std::sin(6 * engine::Mathf::PI * std::min(t, 1.0f)) * (1 - std::min(t, 1.0f)),
                 0});
    };
    // The ramp jump: the body arcs over the truck; at the end the destroyer zone comes on.
    animator->AddState("FlashJump", 1.2f).CallOnEnd(&myPlayerMoves::vibrateNow).sample = [](Animator& a,
                                                                                            float t) {
        if (Transform* b = a.transform()->Find("Body")) {
            // Height follows half a sine wave, 0 to 4.5 and back to 0, while the pitch goes from
            // -15 through level at the top to 15 on landing. Only the body rises; the capsule
            // stays down on the road.
            const float u = std::min(t, 1.0f);
            b->SetLocalPosition({0, 4.5f * std::sin(engine::Mathf::PI * u), 0});
            b->SetLocalEulerAngles({-15.0f * std::cos(engine::Mathf::PI * u), 0, 0});
        }
    };
    // Keeps the source silent until a sound is asked for; the runner's sounds are set on
    // myPlayerMoves below.
    runner->AddComponent<AudioSource>()->playOnAwake = false;

    auto* moves = runner->AddComponent<myPlayerMoves>();
    moves->mySpeed = kStartSpeed;
    moves->coinSound = AudioClip::Sweep("coin", 900.0f, 1800.0f, 0.15f, AudioClip::Waveform::Square, 0.3f);
    moves->fuelSound = AudioClip::Sweep("fuel", 300.0f, 900.0f, 0.3f, AudioClip::Waveform::Triangle, 0.4f);
    moves->crashSound = AudioClip::NoiseBurst("crash", 0.6f, 0.6f, 7);

    // Starts switched off, a little ahead of and above the runner's origin, and travels with it as
    // its child.
    SceneObject* spark = Node("Spark", runner->transform(), {0, 1.2f, 1.5f}, false);
    Glow(Shape("Burst", spark->transform(), PrimitiveMesh::Sphere, {}, {0.8f, 0.8f, 0.8f},
               Color{1.0f, 0.95f, 0.5f}));
    moves->spark = spark->AddComponent<PickupSpark>();
    // Needs the moves component to exist already, because the pools are stored in its fields.
    RunnerFeedback(runner->transform(), *moves);

    // The destroyer zone: traffic it touches blows up while it is on (the "RightDoor" zone).
    SceneObject* destroyer = Zone("Destroyer", EndlessNames::kDestroyerTag, runner->transform(),
                                  {0, 1.0f, 4.0f}, {7.0f, 3.0f, 14.0f}, false);
    // Moved back 3.5 within the zone, which puts its centre 0.5 ahead of the runner: the shield
    // surrounds the rickshaw, while the zone reaches from 3 behind to 11 ahead. The low alpha
    // keeps the rickshaw visible through it.
    Shape("Shield", destroyer->transform(), PrimitiveMesh::Sphere, {0, 0, -3.5f}, {3.2f, 2.6f, 4.0f},
          Color{1.0f, 0.3f, 0.1f, 0.35f})
        ->GetComponent<MeshRenderer>()
        ->castShadows = false;
    // A body of its own keeps its contacts apart from the runner's: it must not collect
    // pickups or pass checkpoints ahead of the runner.
    destroyer->AddComponent<Rigidbody>()->isKinematic = true;
    // The runner keeps the pointer because the zone starts switched off and is turned on during
    // play.
    moves->Destroyer = destroyer;
    return runner;
}

// ---- pickups ----

SceneObject* FuelCan() {
    // Parked switched off, far behind the start. The traffic manager receives this single can, so
    // it is a stock item to be placed rather than a template.
    SceneObject* can = Node("FuelCan", nullptr, {0, 0, -1000.0f}, false);
    FuelCanLook(*can->transform());
    // The tag is on this child zone, not on the can itself, so a contact reports the zone and the
    // can is its parent. The box runs from the ground to 2 units up, taller than the runner's
    // capsule.
    Zone("FuelZone", EndlessNames::kFuelTag, can->transform(), {0, 1.0f, 0}, {2.0f, 2.0f, 2.0f});
    return can;
}

// The boost pickup: an arrow over a speed pad.
SceneObject* Battery() {
    // Waits out of sight like the fuel can, and its tag likewise sits on the child zone.
    SceneObject* battery = Node("Battery", nullptr, {0, 0, -1000.0f}, false);
    BoostArrowLook(*battery->transform());
    Zone("BoostZone", EndlessNames::kBoostTag, battery->transform(), {0, 1.0f, 0}, {2.0f, 2.0f, 2.0f});
    return battery;
}

// A flatbed truck with its ramp let down at the tail: an orange cab with glass and lamps, the
// steel deck with side rails, and the ramp striped in warning yellow and black.
SceneObject* RampTruck() {
    // Origin at road level in the middle of the truck, cab towards +z and ramp towards -z, so that
    // a runner coming from behind meets the ramp first.
    SceneObject* truck = Node("RampTruck", nullptr, {0, 0, -1000.0f}, false);
    Transform* t = truck->transform();
    truck->AddComponent<myRAmpController>();
    truck->AddComponent<Rigidbody>()->isKinematic = true;  // it moves every frame
    const Color cab{0.92f, 0.45f, 0.1f};
    const Color steel{0.36f, 0.37f, 0.4f};
    const Color glass{0.16f, 0.22f, 0.3f};
    const Color trim{0.12f, 0.12f, 0.13f};
    Shape("Cab", t, PrimitiveMesh::Box, {0, 1.45f, 3.2f}, {2.2f, 1.9f, 1.8f}, cab);
    Shape("CabRoof", t, PrimitiveMesh::Box, {0, 2.45f, 3.1f}, {2.1f, 0.12f, 1.5f}, trim);
    // The cab's front face is at z 4.1, and this pane reaches 4.13. Standing slightly proud keeps
    // the two surfaces from flickering against each other; the grille and headlights do the same.
    Shape("Windscreen", t, PrimitiveMesh::Box, {0, 1.85f, 4.11f}, {1.9f, 0.75f, 0.04f}, glass);
    // One box slightly wider than the cab, so it shows as a window on both sides.
    Shape("SideGlass", t, PrimitiveMesh::Box, {0, 1.85f, 3.35f}, {2.22f, 0.65f, 0.9f}, glass);
    Shape("Grille", t, PrimitiveMesh::Box, {0, 0.95f, 4.12f}, {1.1f, 0.45f, 0.04f}, trim);
    Shape("Bumper", t, PrimitiveMesh::Box, {0, 0.6f, 4.15f}, {2.25f, 0.25f, 0.15f}, trim);
    for (float x : {-0.8f, 0.8f}) {
        Glow(Shape("Headlight", t, PrimitiveMesh::Box, {x, 1.05f, 4.12f}, {0.35f, 0.2f, 0.04f},
                   Color{1.0f, 0.96f, 0.8f}));
        Glow(Shape("Taillight", t, PrimitiveMesh::Box, {x, 0.75f, -3.31f}, {0.25f, 0.15f, 0.04f},
                   Color{0.9f, 0.08f, 0.05f}));
    }
    Glow(Shape("Beacon", t, PrimitiveMesh::Box, {0, 2.6f, 3.3f}, {0.8f, 0.15f, 0.25f},
               Color{1.0f, 0.7f, 0.1f}));
    Shape("Chassis", t, PrimitiveMesh::Box, {0, 0.5f, 0.3f}, {1.6f, 0.3f, 7.0f}, trim);
    Shape("Deck", t, PrimitiveMesh::Box, {0, 0.8f, -0.6f}, {2.3f, 0.3f, 5.4f}, steel);
    // The deck's top is at 0.95, and the rails, 0.4 high around 1.15, stand directly on it.
    for (float x : {-1.12f, 1.12f})
        Shape("Rail", t, PrimitiveMesh::Box, {x, 1.15f, -0.6f}, {0.08f, 0.4f, 5.2f},
              Color{0.9f, 0.75f, 0.1f});
    Shape("Headboard", t, PrimitiveMesh::Box, {0, 1.5f, 2.2f}, {2.2f, 1.1f, 0.12f}, steel);
    // The ramp, tilted down to the road: a yellow plate with black chevrons across it.
    SceneObject* ramp = Node("Ramp", t, {0, 0.55f, -4.1f});
    ramp->transform()->SetLocalEulerAngles({-20.0f, 0, 0});
    Shape("Plate", ramp->transform(), PrimitiveMesh::Box, {}, {2.1f, 0.12f, 2.4f}, Color{0.95f, 0.8f, 0.15f});
    // Stripes at -0.9, -0.3, 0.3 and 0.9 along the plate. They are children of the ramp, so they
    // tilt with it, and they lie just above its upper face at 0.06.
    for (int k = 0; k < 4; ++k)
        Shape("Stripe", ramp->transform(), PrimitiveMesh::Box,
              {0, 0.065f, -0.9f + 0.6f * static_cast<float>(k)}, {2.1f, 0.01f, 0.22f}, trim);
    for (float x : {-1.0f, 1.0f})
        for (float z : {-2.0f, -0.9f, 3.0f}) {
            // Cylinders stand upright by default; the 90 degree turn about z lays the axle across
            // the truck. A diameter of 0.9 at height 0.45 makes the wheel touch the road.
            Shape("Wheel", t, PrimitiveMesh::Cylinder, {x, 0.45f, z}, {0.9f, 0.32f, 0.9f},
                  Color{0.05f, 0.05f, 0.05f}, {0, 0, 90});
            Shape("Hub", t, PrimitiveMesh::Cylinder, {x * 1.1f, 0.45f, z}, {0.5f, 0.08f, 0.5f},
                  Color{0.62f, 0.63f, 0.66f}, {0, 0, 90});
        }
    // The ramp's foot launches the runner; the body only notices traffic running into it.
    Zone("RampZone", EndlessNames::kRampTag, t, {0, 1.0f, -4.6f}, {2.2f, 2.0f, 1.2f});
    // A trigger, so it does not stop anything physically. It ends at z -3.5, while the ramp zone
    // reaches back to -5.2, so a runner coming from behind enters the ramp zone first.
    AddBox(truck, {2.3f, 2.2f, 7.0f}, true, {0, 1.1f, 0.0f});
    return truck;
}

SceneObject* CoinRow(myTrafficManager& tm) {
    SceneObject* row = Node("CoinRow", nullptr, {0, 0, -1000.0f});
    // The row itself goes in first, so in the list slot 0 is the parent and slots 1 to kRowCoins
    // are its coins, matching the names "Coin1" onwards. Keep this order.
    tm.pickableCoins.emplace_back(row);
    for (int c = 0; c < myTrafficManager::kRowCoins; ++c) {
        // The coins are switched off one by one while the row stays on, so each can be shown and
        // collected separately. They are 4 units apart along the road.
        SceneObject* coin =
            Node("Coin" + std::to_string(c + 1), row->transform(), {0, 1.0f, 4.0f * c}, false);
        coin->tag = EndlessNames::kCoinTag;
        // Unlike the fuel can, the coin carries tag and trigger itself, so a contact gives the
        // coin directly.
        auto* sphere = coin->AddComponent<SphereCollider>();
        sphere->SetRadius(0.7f);
        sphere->SetIsTrigger(true);
        CoinLook(*coin->transform(), 0.0f);
        tm.pickableCoins.emplace_back(coin);
    }
    return row;
}

void FlyingCoins(myTrafficManager& tm, SceneObject* runner) {
    // A separate pool from the coin row: these have no parent and move by themselves, each with a
    // pointer to the runner, which must therefore be built first.
    for (int c = 0; c < myTrafficManager::kFlyingCoins; ++c) {
        SceneObject* coin = Node("FlyingCoin" + std::to_string(c), nullptr, {0, 1.0f, -1000.0f}, false);
        auto* sphere = coin->AddComponent<SphereCollider>();
        sphere->SetRadius(0.6f);
        sphere->SetIsTrigger(true);
        CoinLook(*coin->transform(), 1.0f, 1.1f);
        coin->AddComponent<CoinsMovement>()->myPlayer = runner;
        tm.coins.emplace_back(coin);
    }
}

// ---- helicopter ----

SceneObject* Helicopter(HeliController*& controller) {
    // The root only carries position, while the visible parts sit under "Body". The climb
    // animation can then lift the hull and leave the drops, which hang from the root, at the
    // runner's height.
    SceneObject* heli = Node("Helicopter", nullptr, {0, 7.0f, -1000.0f}, false);
    Transform* body = Node("Body", heli->transform())->transform();
    const Color hull{0.85f, 0.1f, 0.1f};
    Shape("Cabin", body, PrimitiveMesh::Sphere, {0, 0, 0}, {2.2f, 2.0f, 3.4f}, hull);
    Shape("Tail", body, PrimitiveMesh::Box, {0, 0.3f, -3.0f}, {0.35f, 0.35f, 3.5f}, hull);
    Shape("Fin", body, PrimitiveMesh::Box, {0, 0.9f, -4.6f}, {0.1f, 1.2f, 0.6f}, Color::white());
    for (float x : {-0.8f, 0.8f})
        Shape("Skid", body, PrimitiveMesh::Box, {x, -1.2f, 0}, {0.1f, 0.1f, 3.0f}, Color::gray());
    // The rotor turns about its own z, which points up.
    SceneObject* rotor = Node("Rotor", body, {0, 1.15f, 0});
    // The blades are long in x and y and thin in z, so this turn lays them flat. Each plate passes
    // through the hub, so two of them look like four blades.
    rotor->transform()->SetLocalEulerAngles({-90.0f, 0, 0});
    rotor->AddComponent<HeliFan>();
    Shape("BladeA", rotor->transform(), PrimitiveMesh::Box, {}, {7.0f, 0.3f, 0.05f}, Color{0.1f, 0.1f, 0.1f});
    Shape("BladeB", rotor->transform(), PrimitiveMesh::Box, {}, {0.3f, 7.0f, 0.05f}, Color{0.1f, 0.1f, 0.1f});

    auto* animator = heli->AddComponent<Animator>();
    // After the release the helicopter climbs away.
    animator->AddState("HeliAnimation", 1.0f).sample = [](Animator& a, float t) {
        if (Transform* b = a.transform()->Find("Body")) {
            // Rises 5 units and tips to -10 degrees in step. Clamping t holds that last pose
            // instead of climbing on.
            b->SetLocalPosition({0, 5.0f * std::min(t, 1.0f), 0});
            b->SetLocalEulerAngles({-10.0f * std::min(t, 1.0f), 0, 0});
        }
    };
    // Handed back through the reference parameter, because the caller needs the controller as well
    // as the returned object.
    controller = heli->AddComponent<HeliController>();
    // The drops hang under the helicopter at the runner's height once released.
    for (int d = 0; d < 5; ++d) {
        // The root flies at 7, so -6 puts a drop at height 1 and its box between 0 and 2. All five
        // share this place and start switched off.
        SceneObject* drop = Zone("Drop" + std::to_string(d), EndlessNames::kHeliDropTag, heli->transform(),
                                 {0, -6.0f, 0}, {2.4f, 2.0f, 2.0f}, false);
        Shape("Crate", drop->transform(), PrimitiveMesh::Box, {0, 0, 0}, {1.2f, 1.2f, 1.2f}, Color::white());
        Shape("CrossH", drop->transform(), PrimitiveMesh::Box, {0, 0, -0.62f}, {0.9f, 0.25f, 0.02f},
              Color::red());
        Shape("CrossV", drop->transform(), PrimitiveMesh::Box, {0, 0, -0.62f}, {0.25f, 0.9f, 0.02f},
              Color::red());
        // Runs from 0.6 above the drop's centre, the top of the crate, to 5.2. That is 0.8 below
        // the helicopter's origin and just inside the cabin, so no gap shows.
        Shape("Rope", drop->transform(), PrimitiveMesh::Cylinder, {0, 2.9f, 0}, {0.05f, 4.6f, 0.05f},
              Color::gray());
        controller->Latters.emplace_back(drop);
    }
    return heli;
}

}  // namespace

void BuildRozarovEdazo(Scene&) {
    // Must come before the Templates::Get() calls further down, which fetch the cars by these
    // names.
    const std::vector<std::string> cars = RegisterTrafficCars();
    // Traffic cars touch each other through their trigger zones only (EndlessNames::kTrafficLayer).
    Physics::IgnoreLayerCollision(EndlessNames::kTrafficLayer, EndlessNames::kTrafficLayer);
    ui::RequestTopBanner(false);

    SceneObject* sun = Node("Sun", nullptr, {0, 30, 0});
    sun->transform()->SetLocalEulerAngles({50.0f, -30.0f, 0});
    sun->AddComponent<Light>()->intensity = 1.0f;

    // Two patches, each recycled ahead of the other; slot 0 starts with the one reached second.
    SceneObject* patch1 = RoadPatch("RoadPatch1", 0.0f, 0);
    SceneObject* patch2 = RoadPatch("RoadPatch2", kPatchLength, 11);
    auto* track = Node("Track", nullptr)->AddComponent<myTrackControllerScript>();
    track->myRoad = {patch1, patch2};
    StartGate();

    SceneObject* runnerObject = Rickshaw();
    Skyline(runnerObject);
    auto* runner = runnerObject->GetComponent<myPlayerMoves>();
    // The runner holds the patch it is not standing on, whereas the track controller above holds
    // both.
    runner->myRoad = {patch2};

    // Placed at z 1, exactly kCameraDistance behind the runner's start at 10, so the follow script
    // has no gap to close in the first frame.
    SceneObject* cameraObject = Node("Main Camera", nullptr, {0, 4.5f, kRunnerStartZ - kCameraDistance});
    cameraObject->transform()->SetLocalEulerAngles({14.0f, 0, 0});
    cameraObject->AddComponent<Camera>()->farClipPlane = 1500.0f;
    auto* follow = cameraObject->AddComponent<myCameraFolloiwScript>();
    follow->Camdistance = kCameraDistance;
    follow->myPlayer = runnerObject;
    // Sits on the camera but is stored on the runner, which is where crashes are noticed.
    runner->crashShake = cameraObject->AddComponent<CameraShake>();

    // Five spawn points, one per lane, that keep their lanes and stay ahead of the runner.
    SceneObject* spawners = Node("SpawnPoints", nullptr, {0, 0, kRunnerStartZ + kSpawnAhead});
    // The camera's follow script is used again with a negative distance, which puts its object
    // ahead: the runner at 10 minus -120 gives 130, the same z the node is created at.
    auto* ahead = spawners->AddComponent<myCameraFolloiwScript>();
    ahead->Camdistance = -kSpawnAhead;
    ahead->myPlayer = runnerObject;

    auto* tm = Node("TrafficManager", nullptr)->AddComponent<myTrafficManager>();
    // The offset s - 2 centres the points on the road: indices 0 to 4 give -2, -1, 0, 1 and 2 lane
    // widths. The points are children of the moving node, so they advance with it.
    for (int s = 0; s < myTrafficManager::kSpawnPoints; ++s)
        tm->spawnerPoint.emplace_back(Node("SpawnPoint" + std::to_string(s), spawners->transform(),
                                           {myPlayerMoves::kLaneWidth * (s - 2), 0, 0})
                                          ->transform());
    for (const std::string& name : cars) tm->normalCars.emplace_back(Templates::Get(name));
    FlyingCoins(*tm, runnerObject);
    CoinRow(*tm);
    tm->FuelCan = FuelCan();
    tm->rampTruck = RampTruck();
    tm->Battery = Battery();
    // Set once the manager has its cars, coins and pickups, so the runner is given a filled one.
    runner->TM = tm;

    HeliController* heli = nullptr;
    // Fills heli as well. The runner gets the controller, and the game controller later gets the
    // whole object.
    SceneObject* heliObject = Helicopter(heli);
    runner->HC = heli;

    auto* gm = Node("GameController", nullptr)->AddComponent<myGameController>();
    // Takes both the runner and the game controller by reference, so it has to come after them;
    // the lines below hand its widgets to the objects that use them.
    EndlessHud hud = EndlessHud::Build(*runner, *gm);
    gm->Fuel = hud.fuel;
    gm->Boost = hud.boost;
    gm->cash = hud.cash;
    // The pulse watches the same label that the game controller and the traffic manager are given,
    // so there is one cash counter on screen.
    hud.cash->gameObject()->AddComponent<CounterPulse>()->label = hud.cash;
    gm->FailPanl = hud.failPanel;
    gm->PausePan = hud.pausePanel;
    gm->Heart = hud.heart;
    gm->Text1 = hud.text1;
    gm->Text2 = hud.text2;
    gm->Heli = heliObject;
    tm->cash = hud.cash;
    runner->CrashImage = hud.crashImage;
    runner->jumpButton = hud.jump;
    runner->BoostButton = hud.boostButton;
    for (SceneObject* b : hud.bravo) runner->Bravo.emplace_back(b);
    // Input is kept on an object of its own and reaches the rickshaw only through this pointer.
    Node("Steering", nullptr)->AddComponent<SwipeSteering>()->runner = runner;

    // The engine follows the runner's pace; the road's music is its own, not the menu's.
    SceneObject* engineObject = Node("EngineSound", runnerObject->transform());
    auto* hum = engineObject->AddComponent<AudioSource>();
    hum->clip = AudioClip::EngineHum("RunnerEngine", 70.0f);
    // The hum does not begin by itself; RunnerEngineSound sits beside the source and is given the
    // runner to follow.
    hum->playOnAwake = false;
    engineObject->AddComponent<RunnerEngineSound>()->runner = runner;
    auto* music = Node("Music", nullptr)->AddComponent<AudioSource>();
    music->clip = EndlessMusicLoop();
    // Looping lets the one clip last through a run of any length.
    music->SetLoop(true);
    music->SetVolume(0.5f);
}

}  // namespace content

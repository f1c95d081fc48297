/*
 * Builds the object tree of one career level from its start, pickup and destination points, and
 * registers the template of the route arrow. BuildLevelContent makes an inactive root, then the
 * pickup zone, whose ParkingTrigger is handed the passenger, the destination zone and the route
 * object, so one component holds the links between the stages. The coins follow both legs of the
 * way, start to pickup and pickup to destination. Panels, sound and particle pool come in through
 * LevelShared and are passed on as they are.
 */
#include "content/career/LevelContent.h"

#include <cmath>
#include <string>
#include <vector>

#include "content/career/BeaconPulse.h"
#include "content/career/CareerCity.h"
#include "content/career/Figures.h"
#include "content/career/Spin.h"
#include "content/common/Shapes.h"
#include "game/career/CoinPick.h"
#include "game/career/LevelCompleteTrigger.h"
#include "game/career/LookAtRickshaw.h"
#include "game/career/ParkingTrigger.h"
#include "game/career/Vexa_PathDestination.h"
#include "game/career/Vexa_PathFinding.h"
#include "game/career/startrun.h"
#include "platform/engine/ParticlePool.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Templates.h"
#include "platform/engine/animation/Animator.h"
#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/navigation/NavMeshAgent.h"
#include "platform/engine/physics/CapsuleCollider.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/physics/SphereCollider.h"

using namespace engine;
using namespace content::shapes;

namespace content::career {

namespace {

constexpr float kZoneLength = 10.0f;  // along the road
constexpr float kZoneHeight = 4.0f;
constexpr float kCoinSpacing = 40.0f;
constexpr float kCoinClearance = 18.0f;  // no coins this near a zone
constexpr float kBeamHeight = 45.0f;     // over the roofs of most streets

// The alpha of 0.45 here serves the flat zone marks; Beacon takes only red, green and blue and
// sets its own alphas.
const Color kPickupColor{1.0f, 0.85f, 0.1f, 0.45f};
const Color kDestinationColor{0.15f, 0.95f, 0.35f, 0.45f};
const Color kGold{1.0f, 0.8f, 0.1f};

bool AlongZ(Vector3 p) {
    return CareerCity::RunsAlongZ(p);
}

// A zone across the whole road at a road point.
Vector3 ZoneSize(Vector3 at) {
    // On a road along z the width lies on x, so the zone is kRoadWidth by 4 by 10; on a road along
    // x the two horizontal sides swap.
    return AlongZ(at) ? Vector3{CareerCity::kRoadWidth, kZoneHeight, kZoneLength}
                      : Vector3{kZoneLength, kZoneHeight, CareerCity::kRoadWidth};
}

SceneObject* ZoneMark(Transform* parent, Vector3 size, Color color) {
    // The zone object sits half the zone's height above the road, so y = 0.03 - 2 = -1.97 in its
    // space puts the plate's centre 0.03 above the surface, clear of flickering against it.
    SceneObject* mark = Shape("Mark", parent, PrimitiveMesh::Box, {0, 0.03f - kZoneHeight / 2, 0},
                              {size.x, 0.04f, size.z}, color);
    mark->GetComponent<MeshRenderer>()->emissive = true;
    mark->GetComponent<MeshRenderer>()->castShadows = false;
    return mark;
}

// A pulsing beacon over a zone: a tall beam of light in its middle and a ring on the road.
// `zoneCentre` is the zone object's height above the road.
SceneObject* Beacon(Transform* zone, float zoneCentre, Color color) {
    // Undoes the zone's lift, so heights below this node count from the road: the beam, centred at
    // 45 / 2 = 22.5, stands with its foot on it.
    SceneObject* beacon = Node("Beacon", zone, {0, -zoneCentre, 0});
    SceneObject* beam = Shape("Beam", beacon->transform(), PrimitiveMesh::Cylinder, {0, kBeamHeight / 2, 0},
                              {2.4f, kBeamHeight, 2.4f}, Color{color.r, color.g, color.b, 0.45f});
    SceneObject* ring = Shape("Ring", beacon->transform(), PrimitiveMesh::Cylinder, {0, 0.07f, 0},
                              {3.0f, 0.03f, 3.0f}, Color{color.r, color.g, color.b, 0.8f});
    auto* pulse = beacon->AddComponent<BeaconPulse>();
    for (SceneObject* part : {beam, ring}) {
        auto* r = part->GetComponent<MeshRenderer>();
        r->emissive = true;
        r->castShadows = false;
    }
    pulse->beam = beam->GetComponent<MeshRenderer>();
    pulse->ring = ring->GetComponent<MeshRenderer>();
    pulse->ringTo = CareerCity::kRoadWidth - 1.0f;
    return beacon;
}

SceneObject* BuildPassenger(const CareerLevel& level, Transform* parent, SceneObject* infoPanel) {
    SceneObject* p = Figure("Passenger", parent, level.shirt);
    p->transform()->SetPosition(KerbPoint(level));
    auto* animator = p->AddComponent<Animator>();
    AddPassengerStates(*animator);

    // A trigger that the vehicle's door zones report; the kinematic body lets a moving
    // passenger meet the vehicle's zones.
    auto* body = p->AddComponent<Rigidbody>();
    body->isKinematic = true;
    body->useGravity = false;
    auto* capsule = p->AddComponent<CapsuleCollider>();
    capsule->SetRadius(0.35f);
    capsule->SetHeight(1.7f);
    // Half of 1.7, so the capsule reaches from the feet at the origin to the top of a Figure of
    // default height.
    capsule->SetCenter({0, 0.85f, 0});
    capsule->SetIsTrigger(true);

    auto* walk = p->AddComponent<startrun>();
    walk->walkrun = true;
    walk->speed = 1.6f;
    walk->Passengerinfopanel = infoPanel;
    // Left switched off, so the passenger stands at the kerb until the component is enabled.
    walk->SetEnabled(false);
    p->AddComponent<LookAtRickshaw>();

    auto* call = p->AddComponent<AudioSource>();
    call->clip =
        AudioClip::Sweep("PassengerCall", 700.0f, 500.0f, 0.35f, AudioClip::Waveform::Triangle, 0.25f);
    call->playOnAwake = true;
    return p;
}

SceneObject* BuildDestination(const CareerLevel& level, Transform* parent, SceneObject* completePanel) {
    // Raising the road point by half the zone's height stands the 4 m box on the road instead of
    // sinking half of it.
    SceneObject* d =
        Zone("Destination", "Untagged", parent, level.destination + Vector3{0, kZoneHeight / 2, 0},
             ZoneSize(level.destination), false);
    ZoneMark(d->transform(), ZoneSize(level.destination), kDestinationColor);
    Beacon(d->transform(), kZoneHeight / 2, kDestinationColor);
    d->AddComponent<LevelCompleteTrigger>()->completepanel = completePanel;
    d->AddComponent<Vexa_PathDestination>();
    return d;
}

SceneObject* BuildRoute(Transform* parent, SceneObject* arrow) {
    SceneObject* route = Node("Route", parent, {}, false);
    auto* agent = route->AddComponent<NavMeshAgent>();
    agent->speed = 0.0f;  // plans only: the route finder puts it back at the vehicle every refresh
    agent->updateRotation = false;
    auto* finder = route->AddComponent<Vexa_PathFinding>();
    finder->active = true;
    finder->arrow = arrow;
    return route;
}

// Lays coins along each straight piece of `way`. `count` is carried by reference through both legs
// of a level, so the numbering goes on and no coin name repeats.
void PlaceCoins(const std::vector<Vector3>& way, Transform* parent, const LevelShared& shared,
                const std::vector<Vector3>& keepClear, int& count) {
    // Starting at 1 pairs each point with the one before it; a route of no points or a single one
    // lays no coins.
    for (size_t i = 1; i < way.size(); ++i) {
        const Vector3 a = way[i - 1], b = way[i];
        const float length = Vector3::Distance(a, b);
        // The spacing starts afresh at each corner: a piece 100 long gets coins at 20 and 60,
        // since 100 is not below its length. A piece of 20 or less gets none, so a zero length
        // never reaches the division.
        for (float t = kCoinSpacing / 2; t < length; t += kCoinSpacing) {
            const Vector3 at = Vector3::Lerp(a, b, t / length);
            bool clear = true;
            // Measured between road points, before the coin is lifted; one exactly 18 away is
            // dropped too. A dropped coin uses up no number and does not shift the others.
            for (Vector3 k : keepClear) clear = clear && Vector3::Distance(at, k) > kCoinClearance;
            if (!clear) continue;
            SceneObject* coin = Node("Coin" + std::to_string(count++), parent, at + Vector3{0, 1.1f, 0});
            auto* sphere = coin->AddComponent<SphereCollider>();
            // Much wider than the face drawn below, so a vehicle passing beside the coin still
            // touches it.
            sphere->SetRadius(1.8f);
            sphere->SetIsTrigger(true);
            auto* pick = coin->AddComponent<CoinPick>();
            pick->coinsound = shared.coinSound;
            pick->coinsimg = shared.coinNotice;
            pick->burst = shared.coinBurst;
            coin->AddComponent<Spin>();
            // The 90 degree tilt stands the flat disc on its edge. It belongs to the child, so
            // Spin can turn the parent about the vertical without disturbing it.
            SceneObject* face = Shape("Face", coin->transform(), PrimitiveMesh::Cylinder, {},
                                      {1.0f, 0.12f, 1.0f}, kGold, {90, 0, 0});
            face->GetComponent<MeshRenderer>()->emissive = true;
        }
    }
}

}  // namespace

void RegisterRouteArrowTemplate() {
    Templates::Register(kRouteArrowTemplate, [](SceneObject& root) {
        // Centred at z = 0.5 with length 1, the stripe runs from the origin forward to 1, so
        // scaling the root along z stretches it ahead and leaves its start in place.
        SceneObject* stripe = Shape("Stripe", root.transform(), PrimitiveMesh::Box, {0, 0.1f, 0.5f},
                                    {1.4f, 0.05f, 1.0f}, Color{1.0f, 0.75f, 0.05f});
        stripe->GetComponent<MeshRenderer>()->emissive = true;
        stripe->GetComponent<MeshRenderer>()->castShadows = false;
    });
}

SceneObject* BuildLevelContent(int index, const CareerLevel& level, Transform* parent,
                               const LevelShared& shared) {
    SceneObject* root = Node("Level" + std::to_string(index + 1), parent, {}, false);

    SceneObject* pickup = Zone("PickupZone", "Untagged", root->transform(),
                               level.pickup + Vector3{0, kZoneHeight / 2, 0}, ZoneSize(level.pickup));
    ZoneMark(pickup->transform(), ZoneSize(level.pickup), kPickupColor);
    Beacon(pickup->transform(), kZoneHeight / 2, kPickupColor);
    auto* parking = pickup->AddComponent<ParkingTrigger>();
    parking->charactervalue = level.charactervalue;
    // Passenger, destination and route hang from the level root, not from the pickup zone, so
    // switching that zone off, which TimeUpReason reads as the pickup, does not take them with it.
    parking->Passenger = BuildPassenger(level, root->transform(), shared.infoPanel);
    parking->Destination = BuildDestination(level, root->transform(), shared.completePanel);
    parking->pathgenerator = BuildRoute(root->transform(), shared.arrow);

    SceneObject* coins = Node("Coins", root->transform());
    int count = 0;
    // Both legs keep clear of all three points: the pickup ends one leg and begins the other, and
    // the second may pass the start again.
    const std::vector<Vector3> clear{level.start, level.pickup, level.destination};
    PlaceCoins(CareerCity::Route(level.start, level.pickup), coins->transform(), shared, clear, count);
    PlaceCoins(CareerCity::Route(level.pickup, level.destination), coins->transform(), shared, clear, count);
    return root;
}

}  // namespace content::career

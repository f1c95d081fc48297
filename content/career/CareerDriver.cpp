/*
 * Drives the player's vehicle through the level, one physics step at a time. FixedUpdate reads the
 * scene to choose a phase, and in the two driving phases has Replan refresh path_ every half
 * second. PointAhead then gives the point to steer at, and TurnAhead the sharpest bend nearby,
 * which sets the target speed. PointAhead needs at least two points in path_, so FixedUpdate
 * checks the length first. Distances and angles are measured in the ground plane, with height left
 * out.
 */
#include "content/career/CareerDriver.h"

#include <algorithm>
#include <cmath>

#include "game/career/CareerNames.h"
#include "game/career/GameManager.h"
#include "game/career/LevelCompleteTrigger.h"
#include "game/career/ParkingTrigger.h"
#include "game/career/Vexa_PathFinding.h"
#include "platform/engine/Mathf.h"
#include "platform/engine/ObjectApi.h"
#include "platform/engine/Time.h"
#include "platform/engine/navigation/NavMesh.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/ui/Button.h"
#include "platform/vehicle.h"

using namespace engine;

namespace content::career {

namespace {

constexpr float kReplanSeconds = 0.5f;

Vector3 Flat(Vector3 v) {
    return {v.x, 0, v.z};
}

// Angle in degrees between two ground directions, from -180 to 180. From +z to +x the cross
// product's y is 1 and the dot product 0, which gives +90.
float SignedAngle(Vector3 from, Vector3 to) {
    from = Flat(from).normalized();
    to = Flat(to).normalized();
    const float angle = std::atan2(Vector3::Cross(from, to).y, Vector3::Dot(from, to)) * Mathf::Rad2Deg;
    return angle;  // positive: `to` lies to the right (y up, left-handed)
}

// Nearest point of the segment ab to p, as a parameter 0..1.
float Project(Vector3 p, Vector3 a, Vector3 b) {
    const Vector3 ab = Flat(b - a);
    const float len2 = ab.sqrMagnitude();
    // Two corners that coincide on the ground would divide by zero; the segment's start stands for
    // both.
    if (len2 < 1e-6f) return 0;
    return std::clamp(Vector3::Dot(Flat(p - a), ab) / len2, 0.0f, 1.0f);
}

}  // namespace

// Clears the path before looking for a goal, so a missing target leaves it empty and FixedUpdate
// holds the vehicle. The timer restarts on failure too, so the next attempt comes half a second
// later.
void CareerDriver::Replan(Vector3 from) {
    sinceReplan_ = 0;
    path_.clear();
    Vector3 goal;
    if (phase_ == Phase::ToPickup) {
        ParkingTrigger* pickup = ParkingTrigger::instance.get();
        if (!pickup) return;
        goal = pickup->transform()->position();
    } else {
        // The route guidance's own path once it has one, as a player follows the arrows.
        if (Vexa_PathFinding* route = Vexa_PathFinding::instance.get();
            route && route->navMeshPath.corners.size() >= 2) {
            path_ = route->navMeshPath.corners;
            return;
        }
        LevelCompleteTrigger* destination = destination_.First();
        if (!destination) return;
        goal = destination->transform()->position();
    }
    NavMeshHit hit;
    if (NavMesh::SamplePosition(goal, hit, 6.0f)) goal = hit.position;
    // Off the mesh (pushed onto the verge): head back to the nearest road point first.
    Vector3 start = from;
    if (NavMesh::SamplePosition(from, hit, 30.0f)) start = hit.position;
    NavMeshPath p;
    if (NavMesh::CalculatePath(start, goal, p)) {
        path_ = p.corners;
        // If the start was moved by more than 1 m, the vehicle's own position goes first, giving
        // the path a leg that leads back to the mesh.
        if (Vector3::Distance(Flat(start), Flat(from)) > 1.0f) path_.insert(path_.begin(), from);
    }
}

// Needs at least two points in path_. With legs of 5 m and 20 m and 9 m asked for from the start,
// the first leg uses up 5 and the result lies 4 m into the second. Beyond the end it is the last
// point.
Vector3 CareerDriver::PointAhead(Vector3 from, float distance) const {
    // Start from the projection onto the nearest segment, then walk along the path.
    size_t best = 0;
    float bestT = 0, bestD = 1e30f;
    for (size_t i = 0; i + 1 < path_.size(); ++i) {
        const float t = Project(from, path_[i], path_[i + 1]);
        const float d = Vector3::Distance(Flat(from), Flat(Vector3::Lerp(path_[i], path_[i + 1], t)));
        if (d < bestD) {
            bestD = d;
            best = i;
            bestT = t;
        }
    }
    Vector3 at = Vector3::Lerp(path_[best], path_[best + 1], bestT);
    for (size_t i = best; i + 1 < path_.size(); ++i) {
        const Vector3 end = path_[i + 1];
        const float left = Vector3::Distance(Flat(at), Flat(end));
        if (left >= distance) return at + Flat(end - at).normalized() * distance;
        distance -= left;
        at = end;
    }
    return path_.back();
}

float CareerDriver::TurnAhead(Vector3 from, float within) const {
    float sharpest = 0;
    // Only inner corners have a leg on either side, so a two-point path gives 0. A corner already
    // passed still counts while it is within range.
    for (size_t i = 1; i + 1 < path_.size(); ++i) {
        if (Vector3::Distance(Flat(from), Flat(path_[i])) > within) continue;
        sharpest =
            std::max(sharpest, std::fabs(SignedAngle(path_[i] - path_[i - 1], path_[i + 1] - path_[i])));
    }
    return sharpest;
}

void CareerDriver::FixedUpdate() {
    GameManager* gm = GameManager::instance.get();
    vehicle::VehicleController* car = gm ? gm->Rickshaw.get() : nullptr;
    if (!car) return;
    // Driving itself, it takes the wheel from the player's controls.
    if (auto* hands = car->GetComponent<vehicle::PlayerVehicleInput>();
        writeInput && hands && hands->enabled())
        hands->SetEnabled(false);
    vehicle::VehicleInput& in = writeInput ? car->input : planned;
    Rigidbody* body = car->rigidbody();
    if (writeInput && pressStart && gm->statement && gm->statement->activeInHierarchy()) {
        if (SceneObject* start = FindObject(CareerNames::kStartButton))
            if (auto* button = start->GetComponent<Button>()) button->onClick.Invoke();
    }

    // Where the level stands.
    ParkingTrigger* pickup = ParkingTrigger::instance.get();
    LevelCompleteTrigger* destination = destination_.First();
    // Tested in order of precedence: a completed destination outranks an active pickup zone, which
    // outranks a kinematic body, taken as boarding.
    if (destination && destination->completed()) {
        phase_ = Phase::Arrived;
    } else if (pickup && pickup->gameObject()->activeInHierarchy()) {
        phase_ = Phase::ToPickup;
    } else if (body && body->isKinematic) {
        phase_ = Phase::Boarding;
    } else {
        // The old path leads to the pickup; pushing the timer past its limit makes this same step
        // replan for the destination.
        if (phase_ != Phase::ToDestination) sinceReplan_ = 1e9f;
        phase_ = Phase::ToDestination;
    }
    if (phase_ == Phase::Arrived || phase_ == Phase::Boarding) {
        in = {};
        in.brake = 1.0f;
        in.handbrake = true;
        return;
    }

    const Vector3 at = car->transform()->position();
    sinceReplan_ += Time::deltaTime();
    if (sinceReplan_ >= kReplanSeconds) Replan(at);
    if (path_.size() < 2) {
        // Held rather than braked: braking at a standstill would reverse.
        in = {};
        in.handbrake = true;
        return;
    }

    const Vector3 aim = PointAhead(at, lookAhead);
    const float angle = SignedAngle(car->transform()->forward(), aim - at);
    // With a steering limit of 30 degrees, an aim 15 degrees to the right gives 0.5. The floor of
    // 1 prevents a division by zero.
    in.steer = std::clamp(angle / std::max(car->model.maxSteerAngle, 1.0f), -1.0f, 1.0f);
    in.handbrake = false;

    const float speed = car->forwardSpeed();
    float wanted = TurnAhead(at, 28.0f) > 35.0f ? cornerSpeed : cruiseSpeed;
    if (std::fabs(angle) > 60.0f) wanted = std::min(wanted, 4.0f);  // badly off course: crawl round
    // With a target of 13 m/s, a speed of 11 gives 0.8 throttle and a speed of 15 gives 0.5 brake.
    // From the target up to 1 m/s above it both are zero, so the vehicle rolls instead of
    // flickering between the pedals.
    in.throttle = std::clamp((wanted - speed) * 0.4f, 0.0f, 1.0f);
    in.brake = speed > wanted + 1.0f ? std::clamp((speed - wanted) * 0.25f, 0.0f, 1.0f) : 0.0f;
}

}  // namespace content::career

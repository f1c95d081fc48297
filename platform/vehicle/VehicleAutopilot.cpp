/*
 * Turns a list of points into steering, throttle and brake for the VehicleController on the same
 * object. DriveTo plans the points and hands them to SetRoute, which restarts at the first one;
 * FixedUpdate then moves on as points come within reach. Near the last point it brakes to a stop,
 * sets the arrived flag and writes no more input until a new route is set.
 */
#include "platform/vehicle/VehicleAutopilot.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Mathf.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/navigation/NavMesh.h"
#include "platform/vehicle/VehicleController.h"

namespace vehicle {

namespace {
float Ground(engine::Vector3 a, engine::Vector3 b) {
    return engine::Vector3::Distance({a.x, 0, a.z}, {b.x, 0, b.z});
}
}  // namespace

void VehicleAutopilot::SetRoute(std::vector<engine::Vector3> points) {
    route = std::move(points);
    next = 0;
    arrived_ = route.empty();
}

bool VehicleAutopilot::DriveTo(engine::Vector3 destination) {
    engine::NavMeshPath path;
    if (engine::NavMesh::CalculatePath(transform()->position(), destination, path) &&
        path.corners.size() > 1) {
        // The path's first corner is the starting position, so it is dropped; otherwise the
        // vehicle would head for the spot it stands on.
        SetRoute(std::vector<engine::Vector3>(path.corners.begin() + 1, path.corners.end()));
        return path.status == engine::NavMeshPathStatus::PathComplete;
    }
    SetRoute({destination});
    return false;
}

void VehicleAutopilot::FixedUpdate() {
    auto* car = GetComponent<VehicleController>();
    if (!car || arrived_) return;
    engine::Transform* t = transform();
    const engine::Vector3 at = t->position();
    while (next < route.size() && Ground(at, route[next]) < arriveRadius && next + 1 < route.size()) ++next;
    VehicleInput& in = car->input;
    if (next >= route.size() || (next + 1 == route.size() && Ground(at, route[next]) < arriveRadius)) {
        in = VehicleInput{};
        in.brake = 1;
        // The foot brake is let go at a standstill because the controller takes a held brake there
        // as a wish to reverse. The handbrake stays set, since later steps return before touching
        // the input.
        if (car->speed() < 0.5f) {
            in.brake = 0;
            in.handbrake = true;
            arrived_ = true;
        }
        return;
    }
    const engine::Vector3 local = t->InverseTransformDirection(route[next] - at);
    const float heading = std::atan2(local.x, local.z) * engine::Mathf::Rad2Deg;  // + to the right
    in.steer = std::clamp(heading / std::max(1.0f, car->spec.maxSteerAngle), -1.0f, 1.0f);

    // Slow down for the last point and for sharp turns.
    float wanted = cruiseKmh;
    const float remaining = Ground(at, route[next]);
    // With 3 m left this allows 10 km/h, with 13 m left 30 km/h.
    if (next + 1 == route.size()) wanted = std::min(wanted, 4.0f + remaining * 2.0f);
    if (std::fabs(heading) > 30.0f) wanted = std::min(wanted, turnKmh);
    const float v = car->forwardSpeed() * 3.6f;
    in.handbrake = false;
    // Between 1 below and 3 above the wanted speed a light throttle holds the pace, so the pedals
    // don't alternate at each step.
    if (v < wanted - 1.0f) {
        in.throttle = std::clamp((wanted - v) / 10.0f, 0.2f, 1.0f);
        in.brake = 0;
    } else if (v > wanted + 3.0f) {
        in.throttle = 0;
        in.brake = std::clamp((v - wanted) / 15.0f, 0.1f, 1.0f);
    } else {
        in.throttle = 0.15f;
        in.brake = 0;
    }
}

}  // namespace vehicle

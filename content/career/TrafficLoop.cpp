/*
 * Drives the car along its points, one stretch per FixedUpdate. PlayerAhead is asked first; while
 * it holds, position and next stay untouched, so the car resumes where it stopped. Each goal takes
 * the car's own y, so the height never changes.
 */
#include "content/career/TrafficLoop.h"

#include "platform/engine/Quaternion.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/vehicle.h"

namespace content::career {

bool TrafficLoop::PlayerAhead() const {
    const vehicle::VehicleController* player = vehicle::ActivePlayerVehicle();
    if (!player) return false;
    const engine::Transform* t = transform();
    const engine::Vector3 d = player->transform()->position() - t->position();
    const engine::Vector3 forward = t->forward();
    const float ahead = d.x * forward.x + d.z * forward.z;
    // Sideways offset in the ground plane: facing (0, 0, 1) with the player offset by (2, 0, 5)
    // gives ahead 5 and aside 2, so the car waits.
    const float aside = d.x * forward.z - d.z * forward.x;
    return ahead > 0 && ahead < keepClear && aside > -3.0f && aside < 3.0f;
}

void TrafficLoop::FixedUpdate() {
    if (points.size() < 2) return;
    waiting_ = PlayerAhead();
    if (waiting_) return;
    engine::Transform* t = transform();
    float step = speed * engine::Time::deltaTime();
    engine::Vector3 at = t->position();
    while (step > 0.0f) {
        if (next >= points.size()) next = 0;
        const engine::Vector3 goal{points[next].x, at.y, points[next].z};
        const float left = engine::Vector3::Distance(at, goal);
        if (left > step) {
            at = engine::Vector3::MoveTowards(at, goal, step);
            t->SetRotation(engine::Quaternion::LookRotation(goal - at));
            break;
        }
        at = goal;
        // Distance left over at a point carries into the next leg, so passing points costs no
        // speed.
        step -= left;
        ++next;
    }
    t->SetPosition(at);
}

}  // namespace content::career

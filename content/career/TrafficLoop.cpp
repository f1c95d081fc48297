#include "content/career/TrafficLoop.h"

#include "platform/engine/Quaternion.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"

namespace content::career {

void TrafficLoop::FixedUpdate() {
    if (points.size() < 2) return;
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
        step -= left;
        ++next;
    }
    t->SetPosition(at);
}

}  // namespace content::career

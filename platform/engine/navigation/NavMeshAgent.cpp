/*
 * Plans a path once in SetDestination and then walks the object along its corners in Update.
 * nextCorner_ links the two: it is the corner being walked to, and remainingDistance measures from
 * the object through that corner to the end.
 */
#include "platform/engine/navigation/NavMeshAgent.h"

#include <algorithm>

#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/engine/navigation/NavMesh.h"

namespace engine {

bool NavMeshAgent::SetDestination(Vector3 target) {
    if (!isActiveAndEnabled()) {
        Log::Error(
            "\"SetDestination\" can only be called on an active agent that has been placed on a NavMesh.");
        return false;
    }
    destination_ = target;
    nextCorner_ = 1;
    return NavMesh::CalculatePath(transform()->position(), target, path_);
}

float NavMeshAgent::remainingDistance() const {
    if (!hasPath()) return 0.0f;
    Vector3 at = transform()->position();
    float d = 0;
    for (size_t i = nextCorner_; i < path_.corners.size(); ++i) {
        d += Vector3::Distance(at, path_.corners[i]);
        at = path_.corners[i];
    }
    return d;
}

void NavMeshAgent::Update() {
    if (speed <= 0 || isStopped || !hasPath()) return;
    const float remaining = remainingDistance();
    // The cap keeps the agent from passing the stopping point: with 1.1 left and a
    // stoppingDistance of 1, it moves at most 0.1.
    float budget = std::min(speed * Time::deltaTime(), remaining - stoppingDistance);
    if (budget <= 0) return;
    Transform* t = transform();
    Vector3 at = t->position();
    Vector3 heading;
    while (budget > 0 && nextCorner_ < path_.corners.size()) {
        Vector3 corner = path_.corners[nextCorner_];
        Vector3 to = corner - at;
        float d = to.magnitude();
        if (d > 1e-6f) heading = to / d;
        // Leftover distance carries past a corner: with a budget of 0.35 and the corner 0.2 away,
        // 0.15 goes into the next leg.
        if (d <= budget) {
            at = corner;
            budget -= d;
            ++nextCorner_;
        } else {
            at += heading * budget;
            budget = 0;
        }
    }
    t->SetPosition(at);
    // Dropping y keeps the object upright on slopes; a vertical heading leaves the rotation alone.
    Vector3 flat{heading.x, 0, heading.z};
    if (updateRotation && flat.sqrMagnitude() > 1e-8f) t->SetRotation(Quaternion::LookRotation(flat));
}

}  // namespace engine

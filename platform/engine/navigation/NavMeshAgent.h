#pragma once
#include "platform/engine/Behaviour.h"
#include "platform/engine/Vector3.h"
#include "platform/engine/navigation/NavMeshPath.h"

namespace engine {

// Finds paths over the navigation mesh from its object's position and, with a speed above
// zero, walks its object along them (Update, game time). With speed 0 it only plans.
class NavMeshAgent : public Behaviour {
public:
    float speed = 3.5f;  // metres per second
    float stoppingDistance = 0.0f;
    bool isStopped = false;
    bool updateRotation = true;  // face the way it walks

    // Computes the path at once. False, with the path left as it was, when the agent is
    // disabled or inactive; false with an invalid path when no path starts here.
    bool SetDestination(Vector3 target);

    const NavMeshPath& path() const { return path_; }
    NavMeshPathStatus pathStatus() const { return path_.status; }
    bool hasPath() const {
        return path_.corners.size() > 1 && path_.status != NavMeshPathStatus::PathInvalid;
    }
    Vector3 destination() const { return destination_; }
    float remainingDistance() const;

    void Update() override;

private:
    NavMeshPath path_;
    Vector3 destination_;
    size_t nextCorner_ = 1;
};

}  // namespace engine

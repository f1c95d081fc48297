#pragma once
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Vector3.h"

namespace vehicle {

class VehicleController;

// Drives the VehicleController on its object along a route of points: steers at the next
// point, holds a cruising speed, slows into sharp turns and stops at the last point. It writes
// the controller's input at every physics step and leaves it alone once it has arrived.
class VehicleAutopilot : public engine::Behaviour {
public:
    std::vector<engine::Vector3> route;
    float cruiseKmh = 30.0f;
    float turnKmh = 12.0f;      // at most this fast while the next point is over 30 degrees off the nose
    float arriveRadius = 3.0f;  // a point counts as passed this close (ground distance)
    size_t next = 0;            // index of the point it heads for

    // Plans the route over the navigation mesh (straight there when there is none).
    bool DriveTo(engine::Vector3 destination);
    void SetRoute(std::vector<engine::Vector3> points);
    bool arrived() const { return arrived_; }

    void FixedUpdate() override;

private:
    bool arrived_ = false;
};

}  // namespace vehicle

#pragma once
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Vector3.h"

namespace content::career {

// A traffic car that drives round a closed loop of road points at a steady speed (a kinematic
// body), and waits while the player's vehicle stands in its lane just ahead, as a driver would.
// Live only while its route object is active.
class TrafficLoop : public engine::Behaviour {
public:
    std::vector<engine::Vector3> points;
    float speed = 9.0f;  // metres per second
    size_t next = 1;
    float keepClear = 9.0f;  // metres kept to the player's vehicle ahead

    bool waiting() const { return waiting_; }

    void FixedUpdate() override;

private:
    bool PlayerAhead() const;
    bool waiting_ = false;
};

}  // namespace content::career

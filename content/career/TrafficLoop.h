#pragma once
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Vector3.h"

namespace content::career {

// A traffic car that drives round a closed loop of road points at a steady speed (a kinematic
// body: it pushes what stands in its way). Live only while its route object is active.
class TrafficLoop : public engine::Behaviour {
public:
    std::vector<engine::Vector3> points;
    float speed = 9.0f;  // metres per second
    size_t next = 1;

    void FixedUpdate() override;
};

}  // namespace content::career

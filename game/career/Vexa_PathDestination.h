#pragma once
#include "platform/engine/Behaviour.h"

// Marks a route destination. It joins the route finder's list 1 s after it becomes active
// (so that a route finder switched on together with it exists by then) and leaves the list at
// once when it becomes inactive.
class Vexa_PathDestination : public engine::Behaviour {
public:
    void OnEnable() override;
    void OnDisable() override;

    // Registers this destination with the route finder, when there is one. Invoked by name.
    void AddDestination();
};

#pragma once
#include "platform/engine/Behaviour.h"

// The showroom's turntable: turns its object about its vertical axis, and with it the vehicle
// package's active player vehicle while that stands on show (not controllable) on the table.
// Real time, so that a paused clock does not stop the show.
class Turntable : public engine::Behaviour {
public:
    float degreesPerSecond = 15.0f;
    float radius = 2.4f;  // a vehicle whose origin is farther from the axis stays put

    void Update() override;
};

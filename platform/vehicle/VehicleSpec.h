#pragma once
#include <string>

#include "platform/engine/Color.h"

namespace vehicle {

// One vehicle of the catalogue: its looks and how it drives. Index 0 is the free one.
struct VehicleSpec {
    enum class Style { Classic, Taxi, Cargo, Sport, Deluxe, Electric };

    std::string name;  // also the name of its object template
    Style style = Style::Classic;
    engine::Color body;    // lower tub and nose
    engine::Color canopy;  // roof
    engine::Color trim;    // stripes, seats, rails

    float mass = 350.0f;          // kg
    float engineForce = 1500.0f;  // newtons at the driven wheels, full throttle
    float topSpeedKmh = 55.0f;
    float brakeDeceleration = 7.0f;  // m/s^2 at full brake
    float maxSteerAngle = 32.0f;     // degrees, at a standstill
    float grip = 2.2f;               // tyre friction coefficient
    float fuelPerSecond = 0.01f;     // tank fraction burnt per second at full throttle
};

}  // namespace vehicle

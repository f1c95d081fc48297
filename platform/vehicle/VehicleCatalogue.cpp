#include "platform/vehicle/VehicleCatalogue.h"

namespace vehicle {

namespace {

VehicleModel Make(const char* name, VehicleModel::Style style, engine::Color body, engine::Color canopy,
                  engine::Color trim, float engineForce, float topSpeed, float brake, float steer, float grip,
                  float fuel) {
    VehicleModel s;
    s.name = name;
    s.style = style;
    s.body = body;
    s.canopy = canopy;
    s.trim = trim;
    s.engineForce = engineForce;
    s.topSpeedKmh = topSpeed;
    s.brakeDeceleration = brake;
    s.maxSteerAngle = steer;
    s.grip = grip;
    s.fuelPerSecond = fuel;
    return s;
}

}  // namespace

const std::vector<VehicleModel>& Catalogue() {
    using S = VehicleModel::Style;
    static const std::vector<VehicleModel> all = {
        // The classic green-and-yellow auto-rickshaw.
        Make("Rickshaw Classic", S::Classic, {0.1f, 0.55f, 0.22f}, {0.98f, 0.8f, 0.1f}, {0.15f, 0.15f, 0.15f},
             1400, 50, 6.0f, 32, 2.0f, 0.010f),
        // Black body, yellow roof, roof sign.
        Make("Rickshaw Taxi", S::Taxi, {0.1f, 0.1f, 0.1f}, {0.98f, 0.85f, 0.05f}, {0.95f, 0.95f, 0.95f}, 1600,
             56, 6.5f, 32, 2.2f, 0.011f),
        // Blue, with a cargo box behind the seat.
        Make("Rickshaw Cargo", S::Cargo, {0.15f, 0.3f, 0.75f}, {0.85f, 0.85f, 0.9f}, {0.55f, 0.35f, 0.15f},
             1500, 58, 7.0f, 30, 2.3f, 0.012f),
        // Red and low, with a spoiler.
        Make("Rickshaw Sport", S::Sport, {0.85f, 0.1f, 0.08f}, {0.18f, 0.18f, 0.19f}, {0.95f, 0.95f, 0.95f},
             2100, 80, 7.5f, 34, 2.6f, 0.016f),
        // White and gold, roof rack and twin lamps.
        Make("Rickshaw Deluxe", S::Deluxe, {0.95f, 0.95f, 0.92f}, {0.85f, 0.65f, 0.2f}, {0.5f, 0.1f, 0.45f},
             1900, 72, 8.0f, 34, 2.7f, 0.013f),
        // Purple electric with glowing strips and a rounded roof.
        Make("Rickshaw Electric", S::Electric, {0.45f, 0.15f, 0.6f}, {0.2f, 0.8f, 0.85f}, {0.3f, 1.0f, 0.95f},
             2300, 85, 8.0f, 35, 2.8f, 0.008f),
    };
    return all;
}

}  // namespace vehicle

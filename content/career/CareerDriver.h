#pragma once
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/FoundObjects.h"
#include "platform/engine/Vector3.h"
#include "platform/vehicle/VehicleInput.h"

class LevelCompleteTrigger;

namespace content::career {

// A scripted driver for the career level being played (autopilot and tests). It drives the
// player's vehicle through its input: to the pickup zone along a navigation-mesh path, waits
// while the passenger boards, then follows the route guidance's path to the destination, and
// stops there. It steers toward a point a little ahead on the path and slows for turns, and
// switches the vehicle's player input off while it drives.
class CareerDriver : public engine::Behaviour {
public:
    enum class Phase { ToPickup, Boarding, ToDestination, Arrived };

    float cruiseSpeed = 13.0f;  // m/s
    float cornerSpeed = 6.0f;   // m/s through sharp turns
    float lookAhead = 9.0f;     // m along the path
    // Off: the driver only plans, into `planned`, and someone else works the controls (the
    // autopilot presses the keyboard's keys).
    bool writeInput = true;
    vehicle::VehicleInput planned;
    // Taps the mission statement's START button (running its bindings: the countdown starts,
    // the statement closes) when it finds the statement open; only while it writes the input.
    bool pressStart = true;

    Phase phase() const { return phase_; }
    const std::vector<engine::Vector3>& path() const { return path_; }

    void FixedUpdate() override;

private:
    void Replan(engine::Vector3 from);
    engine::Vector3 PointAhead(engine::Vector3 from, float distance) const;
    float TurnAhead(engine::Vector3 from, float within) const;  // sharpest turn in degrees

    Phase phase_ = Phase::ToPickup;
    engine::FoundObjects<LevelCompleteTrigger> destination_;
    std::vector<engine::Vector3> path_;
    float sinceReplan_ = 1e9f;
};

}  // namespace content::career

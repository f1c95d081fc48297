#pragma once

namespace app {

// Chooses the lane the runner should head for: the nearest traffic ahead in a lane counts
// against it, pickups ahead count for it, and changing lanes costs a little.
class LaneSteering {
public:
    static constexpr int kLanes = 5;
    static constexpr float kLaneX[kLanes] = {-5.0f, -2.5f, 0.0f, 2.5f, 5.0f};

    static int LaneOf(float x);
    // -1 to move left, +1 to move right, 0 to stay.
    static int Decide(float runnerX, float runnerZ);
};

}  // namespace app

#pragma once

namespace render {

struct Painter;

// The desktop has no vibration motor: each vibration the game asks for shows as a brief
// glow around the screen's edge instead.
class VibrationFlash {
public:
    void Draw(Painter& p);

private:
    int seen_ = -1;
    double until_ = 0;
};

}  // namespace render

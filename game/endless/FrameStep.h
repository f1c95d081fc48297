#pragma once

// The endless mode's moving props were tuned as a fixed step per frame at 60 frames per second.
// FrameStep::Of turns such an amount into this frame's share of the game clock, so that they
// cover the same ground per second at any frame rate and stand still while the game is paused.
struct FrameStep {
    static constexpr float kTunedFrameRate = 60.0f;

    static float Of(float perFrameAt60);
};

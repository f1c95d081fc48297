/*
 * Stateless scalar helpers for clamping, interpolation, comparison and rounding, with wrap-around
 * arithmetic for angles in degrees.
 */
#pragma once
#include <algorithm>
#include <cmath>

namespace engine {

struct Mathf {
    static constexpr float PI = 3.14159265358979f;
    static constexpr float Deg2Rad = PI / 180.0f;
    static constexpr float Rad2Deg = 180.0f / PI;
    static constexpr float Epsilon = 1.175494e-38f;

    static float Clamp(float v, float lo, float hi) { return std::clamp(v, lo, hi); }
    static int Clamp(int v, int lo, int hi) { return std::clamp(v, lo, hi); }
    static float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
    static float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    static float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    static float MoveTowards(float cur, float target, float maxDelta) {
        // Returning target itself stops overshoot and lands exactly: with a step of 3, 9 moves to
        // 10, while 0 moves to 3.
        if (std::fabs(target - cur) <= maxDelta) return target;
        return cur + (target > cur ? maxDelta : -maxDelta);
    }
    static float Abs(float v) { return std::fabs(v); }
    static float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }
    static bool Approximately(float a, float b) {
        // The tolerance grows with the larger operand; the Epsilon term keeps it above zero, so
        // that 0 and 0 pass the strict comparison.
        return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
    }
    static int RoundToInt(float v) { return static_cast<int>(std::lround(v)); }
    static int FloorToInt(float v) { return static_cast<int>(std::floor(v)); }
    static float Repeat(float t, float length) {
        // Floor rounds downwards, so negatives wrap too: -30 over 360 gives 330. The clamp absorbs
        // rounding error.
        return Clamp(t - std::floor(t / length) * length, 0.0f, length);
    }
    static float DeltaAngle(float current, float target) {
        float delta = Repeat(target - current, 360.0f);
        // Picks the shorter way round: 10 to 350 wraps to 340 and returns -20.
        return delta > 180.0f ? delta - 360.0f : delta;
    }
};

}  // namespace engine

#pragma once
#include <cstdint>

namespace engine {

// Graphics quality the renderer reads every frame: whether shadows are drawn and the scale of
// the 3D render target against the window (the UI is always drawn at full resolution). The
// game picks the values; a fresh world starts at full quality.
class QualitySettings {
public:
    static bool shadows();
    static void SetShadows(bool on);
    static float resolutionScale();
    static void SetResolutionScale(float scale);  // clamped to 0.25..1

    // Bumped on every change, so the renderer can rebuild its targets only when needed.
    static uint64_t version();
};

}  // namespace engine

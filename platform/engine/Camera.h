#pragma once
#include "platform/engine/Color.h"
#include "platform/engine/Component.h"

namespace engine {

// A perspective camera; the enabled one with the highest depth on an active object draws.
class Camera : public Component {
public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 2000.0f;
    Color backgroundColor{0.45f, 0.65f, 0.9f, 1.0f};
    float depth = 0;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool v) { enabled_ = v; }

private:
    bool enabled_ = true;
};

}  // namespace engine

#pragma once
#include "platform/engine/Behaviour.h"
#include "platform/engine/Quaternion.h"

namespace engine {

// A short, fading jitter of its object's rotation (a camera on a crash). Each frame it takes
// back last frame's jitter before adding the next, so whatever else moves the object keeps
// its own rotation; it leaves the position alone for the followers that set it.
class CameraShake : public Behaviour {
public:
    float duration = 0.35f;  // seconds of game time
    float degrees = 1.6f;    // largest turn away at the start

    void Shake();
    void LateUpdate() override;
    void OnDisable() override;
    bool shaking() const { return remaining_ > 0.0f; }

private:
    void TakeBack();

    float remaining_ = 0.0f;
    float phase_ = 0.0f;
    Quaternion applied_ = Quaternion::identity();
};

}  // namespace engine

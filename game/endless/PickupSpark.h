#pragma once
#include "platform/engine/Behaviour.h"

// A short burst shown where a pickup was taken: the object appears, swells and hides itself
// again. Stands in for a particle effect; the window layer draws its meshes.
class PickupSpark : public engine::Behaviour {
public:
    float duration = 0.3f;  // seconds of game time the burst lasts
    float growth = 3.0f;    // scale reached at the end of the burst

    void Play();
    void Update() override;
    bool isPlaying() const { return remaining_ > 0.0f; }

private:
    float remaining_ = 0.0f;
};

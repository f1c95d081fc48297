#pragma once
#include "platform/engine/Behaviour.h"

namespace content::career {

// The player's engine: a looping hum on the AudioSource of this object whose pitch and volume
// follow the throttle and the road speed of the active player vehicle, easing towards them so
// that a tap on the pedal does not jump. Silent while the engine is off, when no player vehicle
// is registered, and while the game is paused.
class EngineSound : public engine::Behaviour {
public:
    float idlePitch = 0.8f;
    float fullPitch = 1.9f;  // at full throttle and top speed together
    float topSpeed = 20.0f;  // m/s
    float idleVolume = 0.18f;
    float fullVolume = 0.5f;
    float response = 6.0f;  // per second

    float level() const { return level_; }

    void Start() override;
    void Update() override;

private:
    float level_ = 0.0f;  // 0 idle .. 1 full
};

}  // namespace content::career

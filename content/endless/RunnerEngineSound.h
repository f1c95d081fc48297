#pragma once
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"

class RunnerContract;

namespace content::endless {

// The endless runner's engine: a looping hum on the AudioSource of this object whose pitch
// and volume follow how fast `runner` travels along the road (measured from its motion, so it
// hears a boost and a crash as they happen), easing towards them. Silent while the game is
// paused.
class RunnerEngineSound : public engine::Behaviour {
public:
    engine::Ref<RunnerContract> runner;
    float idlePitch = 0.7f;
    float fullPitch = 2.0f;   // at topSpeed
    float topSpeed = 100.0f;  // units per second, a boost's pace
    float idleVolume = 0.15f;
    float fullVolume = 0.45f;
    float response = 5.0f;  // per second

    float level() const { return level_; }  // 0 idle .. 1 top speed

    void Start() override;
    void Update() override;

private:
    float level_ = 0.0f;
    float lastZ_ = 0.0f;
    bool measured_ = false;
};

}  // namespace content::endless

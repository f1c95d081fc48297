#pragma once
#include <memory>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Vector3.h"

namespace engine {
class AudioClip;
class AudioSource;
class CameraShake;
class ParticlePool;
}  // namespace engine

namespace content::career {

// What a career crash looks and sounds like: sparks where the vehicle struck, a short shake of
// the camera and a bang. It fits a CrashSensor to the player's vehicle when it starts (the
// level controller has spawned the vehicle by then) and answers its reports; crashes closer
// together than `rest` count as one.
class CrashFeedback : public engine::Behaviour {
public:
    engine::Ref<engine::ParticlePool> sparks;
    engine::Ref<engine::CameraShake> shake;
    engine::Ref<engine::AudioSource> sound;
    std::shared_ptr<engine::AudioClip> bang;
    float minImpactSpeed = 4.0f;  // m/s into the obstacle
    float rest = 0.6f;            // seconds of game time

    void Start() override;
    void Crash(engine::Vector3 at, float impactSpeed);
    int crashes() const { return crashes_; }

private:
    float lastAt_ = -1e9f;
    int crashes_ = 0;
};

}  // namespace content::career

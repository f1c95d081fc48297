/*
 * Drives one looping sound from the active vehicle's state. Start sets the loop going at zero
 * volume; each Update works out a target load from throttle and speed, eases level_ towards it and
 * derives pitch and volume from level_.
 */
#include "content/career/EngineSound.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/vehicle.h"

namespace content::career {

void EngineSound::Start() {
    if (auto* source = GetComponent<engine::AudioSource>()) {
        source->SetVolume(0.0f);
        source->SetLoop(true);
        source->Play();
    }
}

void EngineSound::Update() {
    auto* source = GetComponent<engine::AudioSource>();
    if (!source) return;
    const vehicle::VehicleController* car = vehicle::ActivePlayerVehicle();
    // The career pauses with a time scale of 1e-7, not 0.
    const bool running = car && car->engineRunning() && engine::Time::timeScale() > 0.01f;
    float target = 0.0f;
    if (running) {
        const float throttle = std::clamp(std::fabs(car->input.throttle), 0.0f, 1.0f);
        const float speed = std::clamp(std::fabs(car->forwardSpeed()) / topSpeed, 0.0f, 1.0f);
        // Full throttle at a standstill gives 0.55, which with the default pitches settles at 0.8
        // + 1.1 * 0.55 = 1.405.
        target = std::clamp(0.55f * throttle + 0.45f * speed, 0.0f, 1.0f);
    }
    // The exponential makes the easing independent of frame rate; unscaled time lets level_ keep
    // falling during a pause.
    const float ease = 1.0f - std::exp(-response * engine::Time::unscaledDeltaTime());
    level_ += (target - level_) * ease;
    source->SetPitch(idlePitch + (fullPitch - idlePitch) * level_);
    source->SetVolume(running ? idleVolume + (fullVolume - idleVolume) * level_ : 0.0f);
}

}  // namespace content::career

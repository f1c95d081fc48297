/*
 * Turns the runner's forward motion into engine pitch and volume. Start sets the source looping at
 * zero volume; Update then measures speed from the change in z, eases level_ towards it and
 * derives both outputs from that level.
 */
#include "content/endless/RunnerEngineSound.h"

#include <algorithm>
#include <cmath>

#include "game/endless/EndlessContract.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/audio/AudioSource.h"

namespace content::endless {

void RunnerEngineSound::Start() {
    Required(runner, "runner");
    if (auto* source = GetComponent<engine::AudioSource>()) {
        source->SetVolume(0.0f);
        source->SetLoop(true);
        source->Play();
    }
}

void RunnerEngineSound::Update() {
    auto* source = GetComponent<engine::AudioSource>();
    RunnerContract* r = runner.get();
    if (!source || !r) return;
    const float dt = engine::Time::deltaTime();
    const bool paused = engine::Time::timeScale() < 0.01f;
    const float z = r->transform()->position().z;
    float target = 0.0f;
    // The first pass has no earlier z to compare with, so it only records one.
    if (!paused && dt > 0 && measured_) {
        // A step back (a revive puts the runner back a little) keeps the last level.
        const float speed = (z - lastZ_) / dt;
        target = speed < 0 ? level_ : std::clamp(speed / topSpeed, 0.0f, 1.0f);
    }
    lastZ_ = z;
    measured_ = true;
    // Exponential easing does not depend on frame rate: at response 5, a 0.1 s step closes about
    // 39% of the gap.
    const float ease = 1.0f - std::exp(-response * engine::Time::unscaledDeltaTime());
    level_ += (target - level_) * ease;
    source->SetPitch(idlePitch + (fullPitch - idlePitch) * level_);
    source->SetVolume(paused ? 0.0f : idleVolume + (fullVolume - idleVolume) * level_);
}

}  // namespace content::endless

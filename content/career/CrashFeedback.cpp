/*
 * Routes one collision report into particles, camera shake and sound. Start finds the active
 * player vehicle and points a CrashSensor on it back at this object; the sensor then calls Crash,
 * which drops reports that follow the last accepted one too closely.
 */
#include "content/career/CrashFeedback.h"

#include "content/career/CrashSensor.h"
#include "platform/engine/CameraShake.h"
#include "platform/engine/Log.h"
#include "platform/engine/ParticlePool.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/vehicle.h"

namespace content::career {

void CrashFeedback::Start() {
    vehicle::VehicleController* car = vehicle::ActivePlayerVehicle();
    if (!car) {
        engine::Log::Warning("CrashFeedback: no player vehicle at the start of the level; crashes go unseen");
        return;
    }
    engine::SceneObject* body = car->gameObject();
    auto* sensor = body->GetComponent<CrashSensor>();
    // An existing sensor is reused, so that one contact is not reported twice.
    if (!sensor) sensor = body->AddComponent<CrashSensor>();
    sensor->feedback = this;
}

void CrashFeedback::Crash(engine::Vector3 at, float) {
    const float now = engine::Time::time();
    // Dropped reports leave lastAt_ alone: with rest at 0.6, hits at 0, 0.4 and 0.8 s count as
    // two.
    if (now - lastAt_ < rest) return;
    lastAt_ = now;
    ++crashes_;
    if (sparks) sparks->Burst(at, sparks->pooled());
    if (shake) shake->Shake();
    if (sound && bang) sound->PlayOneShot(bang);
}

}  // namespace content::career

/*
 * Play restarts the countdown at normal size, even in the middle of a burst, and Update derives
 * the scale from the time left.
 */
#include "game/endless/PickupSpark.h"

#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"

void PickupSpark::Play() {
    remaining_ = duration;
    transform()->SetLocalScale(engine::Vector3::one());
    gameObject()->SetActive(true);
}

void PickupSpark::Update() {
    if (remaining_ <= 0.0f) return;
    remaining_ -= engine::Time::deltaTime();
    // With duration 0.3, growth 3 and 0.15 s left, done is 0.5 and the scale 2.
    const float done = duration > 0.0f ? 1.0f - remaining_ / duration : 1.0f;
    const float scale = 1.0f + (growth - 1.0f) * done;
    transform()->SetLocalScale({scale, scale, scale});
    if (remaining_ <= 0.0f) gameObject()->SetActive(false);
}

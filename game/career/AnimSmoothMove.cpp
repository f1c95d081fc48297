/*
 * Places the element from the time elapsed since its last reset, keeping its y. With the defaults
 * it travels about 750 units (150 x 5 s) before jumping back.
 */
#include "game/career/AnimSmoothMove.h"

#include "platform/engine/Time.h"
#include "platform/engine/ui/RectTransform.h"

void AnimSmoothMove::Update() {
    const float now = engine::Time::realtimeSinceStartup();
    // resetCheck starts at 0, so the first running frame resets too.
    if (resetCheck < now) {
        resetCheck = now + duration;
        elapsedTime = 0.0f;
        tfObject->SetLocalPosition({insialPosition, tfObject->localPosition().y, 0.0f});
    }
    elapsedTime += engine::Time::unscaledDeltaTime();
    tfObject->SetLocalPosition({insialPosition + elapsedTime * speed, tfObject->localPosition().y, 0.0f});
}

void AnimSmoothMove::Start() {
    // Set by the scene; a missing one is named once here.
    Required(tfObject, "tfObject");
}

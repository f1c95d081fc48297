/*
 * Scales a per-frame amount by elapsed time: 1.0 over 1/30 s gives 2.0.
 */
#include "game/endless/FrameStep.h"

#include "platform/engine/Time.h"

float FrameStep::Of(float perFrameAt60) {
    return perFrameAt60 * engine::Time::deltaTime() * kTunedFrameRate;
}

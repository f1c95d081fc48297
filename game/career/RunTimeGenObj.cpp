/*
 * Keeps the visibility flag and recorded position in step with enabling and disabling; destruction
 * clears only the flag.
 */
#include "game/career/RunTimeGenObj.h"

#include "platform/engine/Transform.h"

void RunTimeGenObj::OnEnable() {
    isVisible = true;
    currentPosition = transform()->position();
}

void RunTimeGenObj::OnDisable() {
    isVisible = false;
    currentPosition = transform()->position();
}

void RunTimeGenObj::OnDestroy() {
    isVisible = false;
}

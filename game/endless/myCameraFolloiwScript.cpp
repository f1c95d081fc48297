/*
 * Start searches for a runner only when none was set, and each physics step derives the camera's z
 * from the runner's.
 */
#include "game/endless/myCameraFolloiwScript.h"

#include "game/endless/EndlessContract.h"
#include "platform/engine/ObjectApi.h"

void myCameraFolloiwScript::Start() {
    if (myPlayer) return;
    if (auto* runner = engine::FindObjectOfType<RunnerContract>()) myPlayer = runner->gameObject();
}

void myCameraFolloiwScript::FixedUpdate() {
    if (!myPlayer) return;
    engine::Vector3 p = transform()->position();
    p.z = myPlayer->transform()->position().z - Camdistance;
    transform()->SetPosition(p);
}

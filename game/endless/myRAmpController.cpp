/*
 * Moves the object along its own forward axis and deactivates it once its z is more than 10 behind
 * the runner's, or on touching a traffic car. If Start found no runner, the distance test is
 * skipped and the object keeps driving.
 */
#include "game/endless/myRAmpController.h"

#include "game/endless/EndlessContract.h"
#include "game/endless/EndlessNames.h"
#include "game/endless/FrameStep.h"
#include "platform/engine/ObjectApi.h"
#include "platform/engine/physics/Collider.h"

void myRAmpController::Start() {
    if (auto* runner = engine::FindObjectOfType<RunnerContract>()) myPlayer = runner->gameObject();
}

void myRAmpController::Update() {
    engine::Transform* t = transform();
    t->SetPosition(t->position() + t->forward() * FrameStep::Of(kSpeedPerFrame));
    if (!myPlayer) return;
    dist = myPlayer->transform()->position().z - t->position().z;
    if (dist > kBehindLimit) HideThis();
}

void myRAmpController::OnTriggerEnter(engine::Collider& other) {
    if (other.CompareTag(EndlessNames::kTrafficCarTag)) HideThis();
}

void myRAmpController::HideThis() {
    gameObject()->SetActive(false);
}

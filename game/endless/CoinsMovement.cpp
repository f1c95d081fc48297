/*
 * Showing the object arms the homing; Update then steps toward the player's current position until
 * a touch with the runner's tag disarms and hides it.
 */
#include "game/endless/CoinsMovement.h"

#include "game/endless/EndlessNames.h"
#include "game/endless/FrameStep.h"
#include "platform/engine/Transform.h"
#include "platform/engine/physics/Collider.h"

void CoinsMovement::OnEnable() {
    canMove = true;
}

void CoinsMovement::Update() {
    if (!canMove || !myPlayer) return;
    engine::Transform* t = transform();
    // MoveTowards stops at its goal, so a step longer than the remaining gap lands on the runner.
    t->SetPosition(engine::Vector3::MoveTowards(t->position(), myPlayer->transform()->position(),
                                                FrameStep::Of(kStepPerFrame)));
}

void CoinsMovement::OnTriggerEnter(engine::Collider& other) {
    if (!other.CompareTag(EndlessNames::kRunnerTag)) return;
    canMove = false;
    gameObject()->SetActive(false);
}

void CoinsMovement::Start() {
    // Set by the scene; a missing one is named once here.
    Required(myPlayer, "myPlayer");
}

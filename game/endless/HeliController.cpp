#include "game/endless/HeliController.h"

#include "game/endless/FrameStep.h"
#include "platform/engine/Transform.h"
#include "platform/engine/animation/Animator.h"

void HeliController::OnEnable() {
    if (auto* drop = Carried()) drop->SetActive(true);
    Invoke(&HeliController::DropLatter, kDropDelay, "DropLatter");
}

void HeliController::Start() {
    // Set by the scene; a missing one is named once here.
    RequiredEach(Latters, "Latters");
    myAnim = GetComponent<engine::Animator>();
    if (auto* drop = Carried()) drop->SetActive(true);
}

void HeliController::Update() {
    transform()->Translate(engine::Vector3::forward() * FrameStep::Of(kSpeedPerFrame), engine::Space::Self);
}

void HeliController::DropLatter() {
    // The released drop stays where it is in the world for the runner to drive into.
    if (auto* drop = Carried()) drop->transform()->SetParent(nullptr, true);
    if (myAnim) myAnim->Play("HeliAnimation");
    Invoke(&HeliController::turnOffHeli, kOffDelay, "turnOffHeli");
}

void HeliController::turnOffHeli() {
    gameObject()->SetActive(false);
}

engine::SceneObject* HeliController::Carried() const {
    if (i < 0 || i >= static_cast<int>(Latters.size())) return nullptr;
    return Latters[i].get();
}

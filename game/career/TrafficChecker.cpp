#include "game/career/TrafficChecker.h"

#include "game/career/CareerNames.h"
#include "platform/engine/physics/Collider.h"

void TrafficChecker::OnTriggerStay(engine::Collider& other) {
    if (!other.CompareTag(CareerNames::kPlayerTag)) return;
    for (auto& p : paths) p->SetActive(true);
}

void TrafficChecker::OnTriggerExit(engine::Collider& other) {
    if (!other.CompareTag(CareerNames::kPlayerTag)) return;
    for (auto& p : paths) p->SetActive(false);
}

void TrafficChecker::Start() {
    // Set by the scene; a missing one is named once here.
    RequiredEach(paths, "paths");
}

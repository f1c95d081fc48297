#include "game/career/LevelCompleteTrigger.h"

#include "game/career/CareerNames.h"
#include "game/career/DummyCharacters.h"
#include "game/career/GameManager.h"
#include "game/career/againTimer.h"
#include "game/shell/GameKeys.h"
#include "game/shell/MenuManager.h"
#include "platform/engine/ObjectApi.h"
#include "platform/engine/Settings.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/vehicle.h"

void LevelCompleteTrigger::Start() {
    // Set by the scene; a missing one is named once here.
    Required(completepanel, "completepanel");
    player = engine::FindObjectOfType<vehicle::VehicleController>()->gameObject();
}

void LevelCompleteTrigger::OnTriggerEnter(engine::Collider& other) {
    if (!other.CompareTag(CareerNames::kPlayerTag)) return;
    // The vehicle is held here until the scene ends, so a further contact (another collider of
    // the same vehicle) is the same arrival and must not pay the fare again.
    if (completed_) return;
    completed_ = true;

    player->GetComponent<engine::Rigidbody>()->isKinematic = true;
    // The delivery is the end of the level's race against the clock: a countdown left running
    // would open the failure panel under the completion panel.
    if (GameManager::instance && GameManager::instance->timescript) GameManager::instance->timescript->Stop();
    const int unlockTo = MenuManager::checklevel + 2;
    if (engine::Settings::GetInt(GameKeys::kUnlockLevels) < unlockTo)
        engine::Settings::SetInt(GameKeys::kUnlockLevels, unlockTo);
    engine::Settings::SetInt(GameKeys::kCash, engine::Settings::GetInt(GameKeys::kCash) + kFare);
    StartCoroutine(Complete(), "Complete");
}

engine::Routine LevelCompleteTrigger::Complete() {
    DummyCharacters::instance->Driver->SetActive(false);
    co_await engine::WaitForSeconds(kPanelDelay);
    completepanel->SetActive(true);
}

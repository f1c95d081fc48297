#include "game/career/GameManager.h"

#include "game/career/LevelCompleteTrigger.h"
#include "game/career/againTimer.h"
#include "game/shell/GameKeys.h"
#include "game/shell/MainMenu.h"
#include "game/shell/MenuManager.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/ObjectApi.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Settings.h"
#include "platform/engine/Time.h"
#include "platform/engine/animation/Animator.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "platform/minimap.h"
#include "platform/vehicle.h"

namespace {

// The frame is the bar's parent, so switching it takes the bar along.
engine::SceneObject* FuelFrame(engine::Image& bar) {
    return bar.transform()->parent()->gameObject();
}

}  // namespace

void GameManager::Start() {
    // Set by the scene; a missing one is named once here.
    Required(fuelbar, "fuelbar");
    RequiredEach(Levels, "Levels");
    RequiredEach(Positions, "Positions");
    Required(status, "status");
    Required(destination, "destination");
    Required(fare, "fare");
    Required(statement, "statement");
    Required(failpanel, "failpanel");
    Required(Pausepanel, "Pausepanel");
    Required(timescript, "timescript");
    Required(horn, "horn");
    Required(coinimg, "coinimg");
    instance = this;
    MainMenu::driver = true;

    int selected = engine::Settings::GetInt(GameKeys::kSelectedVehicle, 0);
    // A stored index the package does not have (a stale or damaged save) falls back to the
    // free vehicle rather than leaving the level without one.
    if (selected < 0 || selected >= vehicle::TemplateCount()) {
        engine::Log::Warning("SelectedRCCVehicle " + std::to_string(selected) + " is not a vehicle; using 0");
        selected = 0;
    }
    vehicle::Spawn(selected, transform()->position(), transform()->rotation(), true, true, true);

    statement->SetActive(true);
    const size_t level = static_cast<size_t>(MenuManager::checklevel);
    timetocomplete = time[level];

    Rickshaw = engine::FindObjectOfType<vehicle::VehicleController>();
    tuktuk_body = Rickshaw;

    if (Rickshaw->useFuelConsumption) {
        FuelFrame(*fuelbar)->SetActive(true);
        fuelbar->SetFillAmount(Rickshaw->fuelTank);
    } else {
        FuelFrame(*fuelbar)->SetActive(false);
    }

    for (auto& l : Levels) l->SetActive(false);
    Levels[level]->SetActive(true);

    engine::Transform* start = Positions[level]->transform();
    Rickshaw->transform()->SetPositionAndRotation(start->position(), start->rotation());

    status->text = Status[level];
    destination->text = Destination[level];
    fare->text = Fare[level];

    minimap::SetTarget(Rickshaw->gameObject());
}

void GameManager::FixedUpdate() {
    if (Rickshaw->useFuelConsumption) fuelbar->SetFillAmount(Rickshaw->fuelTank);
}

void GameManager::OnApplicationPause(bool paused) {
    // Leaving the app pauses the level (the resume ad may follow the return); a full-screen ad
    // alone only holds the clock. Only while the countdown runs: before START and after the
    // end there is nothing to hold.
    if (!paused || !engine::Application::isPaused(engine::Application::PauseCause::Background)) return;
    if (!timescript || !timescript->gameObject()->activeSelf()) return;
    if ((Pausepanel && Pausepanel->activeSelf()) || (failpanel && failpanel->activeSelf())) return;
    if (auto* done = engine::FindObjectOfType<LevelCompleteTrigger>(); done && done->completed()) return;
    Pause();
}

void GameManager::StartTimer() {
    timescript->gameObject()->SetActive(true);
}

void GameManager::Pause() {
    Pausepanel->SetActive(true);
    // Slowed almost to a stop rather than stopped, as the level's UI animations expect.
    engine::Time::SetTimeScale(kPausedTimeScale);
}

void GameManager::Resume() {
    engine::Time::SetTimeScale(1.0f);
    Pausepanel->SetActive(false);
}

void GameManager::Restart() {
    engine::Time::SetTimeScale(1.0f);
    engine::SceneManager::LoadScene(kCareerScene);
}

void GameManager::Next() {
    engine::Time::SetTimeScale(1.0f);
    // After the last level there is no next one: back to the level selection, which shows
    // every level unlocked by then.
    if (MenuManager::checklevel + 1 >= static_cast<int>(Levels.size())) {
        engine::SceneManager::LoadScene(kLevelSelectionScene);
        return;
    }
    // With five levels, checklevel 3 becomes 4 and the reloaded scene's Start reads it; at 4, the
    // check above (5 >= 5) has already returned.
    ++MenuManager::checklevel;
    engine::SceneManager::LoadScene(kCareerScene);
}

void GameManager::Home() {
    engine::Time::SetTimeScale(1.0f);
    engine::SceneManager::LoadScene(kShowroomScene);
}

void GameManager::Menu() {
    engine::Time::SetTimeScale(1.0f);
    engine::SceneManager::LoadScene(kMainMenuBuildIndex);
}

void GameManager::hornplay() {
    horn->Play();
}

void GameManager::hornstop() {
    horn->Stop();
}

// CoinPick calls this on a pick-up. The delayed hiding runs here because the coin deactivates
// itself straight afterwards.
void GameManager::close_coin_img() {
    Invoke(&GameManager::wait, kCoinNoticeSeconds, "wait");
}

void GameManager::wait() {
    coinimg->SetActive(false);
}

void GameManager::PlayRotation() {
    StartCoroutine(TukRot(), "TukRot");
}

// The animator is enabled just for the length of the turn; the wait suspends this routine while
// the game runs on.
engine::Routine GameManager::TukRot() {
    engine::Ref<engine::Animator> animator = tuktuk_body->GetComponent<engine::Animator>();
    animator->SetEnabled(true);
    co_await engine::WaitForSeconds(kRotationSeconds);
    animator->SetEnabled(false);
}

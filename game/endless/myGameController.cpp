#include "game/endless/myGameController.h"

#include <string>

#include "game/endless/EndlessAds.h"
#include "game/shell/GameKeys.h"
#include "platform/engine/Application.h"
#include "platform/engine/ObjectApi.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Settings.h"
#include "platform/engine/Time.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"

namespace {

void Show(const engine::Ref<engine::SceneObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

}  // namespace

void myGameController::Awake() {
    // A run never starts paused, even when the previous scene was left while paused.
    engine::Time::SetTimeScale(1.0f);
}

void myGameController::Start() {
    myPlayer = engine::FindObjectOfType<RunnerContract>();
    // Set by the scene. A missing one is named here once; the run goes on without it.
    Required(Fuel, "Fuel");
    Required(Boost, "Boost");
    Required(cash, "cash");
    Required(FailPanl, "FailPanl");
    Required(Heli, "Heli");
    Required(PausePan, "PausePan");
    Required(Heart, "Heart");
    Required(Text1, "Text1");
    Required(Text2, "Text2");
}

void myGameController::FixedUpdate() {
    if (!Fuel || !Boost) return;  // the scene gives both bars; without them there is no run
    Fuel->SetFillAmount(Fuel->fillAmount() - kFuelPerStep);
    if (Fuel->fillAmount() <= 0.0f) {
        if (freeResume) {
            Fuel->SetFillAmount(1.0f);
            freeResume = false;
            Show(Text2, true);
            Show(Heart, false);
        } else {
            if (myPlayer) myPlayer->canMove = false;
            Show(FailPanl, true);
        }
    }
    if (useBoost) {
        Boost->SetFillAmount(Boost->fillAmount() - kBoostPerStep);
        if (Boost->fillAmount() <= 0.0f) {
            if (myPlayer) myPlayer->TurnOffBoost();
            useBoost = false;
        }
    }
}

void myGameController::TurnOnBoost() {
    if (!Boost || Boost->fillAmount() < kBoostMinimum) return;
    if (myPlayer) myPlayer->useBoost();
    useBoost = true;
}

void myGameController::AddBoost(float amount) {
    if (Boost) Boost->SetFillAmount(Boost->fillAmount() + amount);
}

void myGameController::reFillTank() {
    if (Fuel) Fuel->SetFillAmount(1.0f);
}

void myGameController::pickCoin() {
    const int value = engine::Settings::GetInt(GameKeys::kCash, 0) + kCoinCash;
    engine::Settings::SetInt(GameKeys::kCash, value);
    if (cash) cash->text = std::to_string(value);
}

void myGameController::youFail() {
    engine::Scene* scene = engine::SceneManager::GetActiveScene();
    if (scene) engine::SceneManager::LoadScene(scene->buildIndex);
}

void myGameController::flyHeli() {
    // A helicopter still up (its drop collected early) would not start a second cycle when shown
    // again, and clearing canFly would lose every later flight; the request stays for the next
    // checkpoint instead.
    if (Heli && Heli->activeSelf()) return;
    canFly = false;
    if (!Heli || !myPlayer) return;
    const engine::Vector3 p = myPlayer->transform()->position();
    const float x = p.x >= 2.5f ? p.x - 2.5f : p.x + 2.5f;
    Heli->transform()->SetPosition({x, 7.0f, p.z + 5.0f});
    Heli->SetActive(true);
}

void myGameController::OnApplicationPause(bool paused) {
    // Leaving the app pauses the run (the resume ad may follow the return); a full-screen ad
    // alone only holds the clock.
    if (!paused || !engine::Application::isPaused(engine::Application::PauseCause::Background)) return;
    if (!myPlayer || !myPlayer->canMove) return;
    if ((PausePan && PausePan->activeSelf()) || (FailPanl && FailPanl->activeSelf())) return;
    PauseButt();
}

void myGameController::PauseButt() {
    Show(PausePan, true);
    engine::Time::SetTimeScale(0.0f);
}

void myGameController::ResumeButt() {
    Show(PausePan, false);
    engine::Time::SetTimeScale(1.0f);
}

void myGameController::HomeButt() {
    engine::Time::SetTimeScale(1.0f);
    engine::SceneManager::LoadScene(1);
    EndlessAds::ShowInterstitial();
}

void myGameController::BravoGift() {
    freeResume = true;
    Show(Heart, true);
    Show(Text1, true);
}

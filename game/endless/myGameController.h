#pragma once
#include "game/endless/EndlessContract.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

// State of one endless run: the fuel bar that drains every physics step and ends the run, the
// boost bar, the cash display, the one free resume, the helicopter's placement and the pause,
// resume, retry and home controls. Both levels live in the bars' fill amounts (0..1).
class myGameController : public RunControllerContract {
public:
    static constexpr float kFuelPerStep = 0.0005f;  // a full tank lasts 2000 physics steps
    static constexpr float kBoostPerStep = 0.005f;
    static constexpr float kBoostMinimum = 0.1f;
    static constexpr int kCoinCash = 10;

    myGameController() { canFly = true; }

    // Scene references (set by the scene builder).
    engine::Ref<engine::Image> Fuel;
    engine::Ref<engine::Image> Boost;
    engine::Ref<engine::Text> cash;
    engine::Ref<engine::SceneObject> FailPanl;
    engine::Ref<engine::SceneObject> Heli;
    engine::Ref<engine::SceneObject> PausePan;
    engine::Ref<engine::SceneObject> Heart;
    engine::Ref<engine::SceneObject> Text1;
    engine::Ref<engine::SceneObject> Text2;

    engine::Ref<RunnerContract> myPlayer;  // found at start
    bool freeResume = false;
    bool useBoost = false;

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    // Back from another app (and the resume ad), the player finds a running run paused.
    void OnApplicationPause(bool paused) override;

    void TurnOnBoost();
    void AddBoost(float amount) override;
    void reFillTank() override;
    void pickCoin() override;
    void youFail();
    void flyHeli() override;
    void PauseButt();
    void ResumeButt();
    void HomeButt();
    void BravoGift() override;
};

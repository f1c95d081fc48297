#pragma once
#include <string>
#include <vector>

#include "game/shell/SceneNames.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneObject.h"

namespace engine {
class AudioSource;
class Image;
class Text;
}  // namespace engine
namespace vehicle {
class VehicleController;
}
class againTimer;

// The career level controller. The career scene holds every level at once; at start this
// turns it into the one picked (MenuManager::checklevel indexes every per-level array): it
// spawns the chosen vehicle, shows that level's content only, puts the vehicle at the level's
// start point, fills the mission texts and sets the time limit. Its operations are bound to
// the level's buttons.
class GameManager : public engine::Behaviour {
public:
    static inline engine::Ref<GameManager> instance;  // the running career scene's controller

    // Scene names this controller loads.
    static constexpr const char* kCareerScene = SceneNames::kCareer;
    static constexpr const char* kShowroomScene = SceneNames::kShowroom;
    // Where Next leads after the last level.
    static constexpr const char* kLevelSelectionScene = SceneNames::kLevelSelection;
    static constexpr int kMainMenuBuildIndex = 1;
    static constexpr float kPausedTimeScale = 1e-7f;
    static constexpr float kRotationSeconds = 0.5f;
    static constexpr float kCoinNoticeSeconds = 2.0f;

    // Set in the scene.
    engine::Ref<engine::Image> fuelbar;                       // its parent object is the bar's frame
    std::vector<engine::Ref<engine::SceneObject>> Levels;     // one content root per level
    std::vector<engine::Ref<engine::SceneObject>> Positions;  // one start point per level
    std::vector<std::string> Status, Destination, Fare;       // mission texts per level
    engine::Ref<engine::Text> status, destination, fare;
    engine::Ref<engine::SceneObject> statement;  // mission statement panel
    engine::Ref<engine::SceneObject> failpanel;  // shown by the countdown when time is up
    engine::Ref<engine::SceneObject> Pausepanel;
    std::vector<float> time;             // time limit per level, seconds
    engine::Ref<againTimer> timescript;  // its object is inactive until StartTimer
    engine::Ref<engine::AudioSource> horn;
    engine::Ref<engine::SceneObject> coinimg;  // coin notice

    // Runtime.
    engine::Ref<vehicle::VehicleController> Rickshaw;
    engine::Ref<vehicle::VehicleController> tuktuk_body;  // same vehicle; carries the rotation animator
    float timetocomplete = 0.0f;

    void Start() override;
    void FixedUpdate() override;
    // Back from another app (and the resume ad), the player finds a running level paused.
    void OnApplicationPause(bool paused) override;

    void StartTimer();
    void Pause();
    void Resume();
    void Restart();
    void Next();
    void Home();
    void Menu();  // time scale 1, the main menu (build index 1) at once
    void hornplay();
    void hornstop();
    void close_coin_img();
    void wait();
    void PlayRotation();

private:
    engine::Routine TukRot();
};

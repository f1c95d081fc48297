#pragma once
#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"

namespace engine {
class Image;
class SceneObject;
class Text;
}  // namespace engine

// The career level selection: unlocks the level buttons from "UnlockLevels", highlights the
// highest unlocked one, and loads a career level or the endless mode behind a loading bar.
class LevelSelection : public engine::Behaviour {
public:
    static constexpr float kBarStep = 0.009f;       // added to the bar every frame
    static constexpr float kBarToActivate = 0.95f;  // the bar must reach this before the scene shows
    static constexpr float kLoadReady = 0.9f;       // an async load's progress once its data is in

    engine::Ref<engine::SceneObject> LoadingPanel;
    engine::Ref<engine::Image> loadingbar;
    // One per career level, in level order: a button, an animator and, as second child, the lock icon.
    std::vector<engine::Ref<engine::SceneObject>> Levels;
    int currentlevel = 0;
    engine::Ref<engine::Text> cash;

    void Start() override;

    // Bound to the screen's controls.
    void SelectLevel(int i);
    void LoadLevel();
    void EndlessMode();
    void Back();

    // Loads `sceneName` replacing this scene, one step per frame, and lets it show once its
    // data is in and the bar has reached kBarToActivate.
    engine::Routine LoadingRoutine(std::string sceneName);

private:
    void ShowLoadingPanel();
};

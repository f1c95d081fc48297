/*
 * Sets up the career level buttons from the stored unlock count and starts the scene changes that
 * leave this screen. A level press stores its index in MenuManager::checklevel, then takes the
 * same path as the endless mode: show the panel, start the loading coroutine, request an
 * interstitial. The coroutine holds the loaded scene back until a bar, filled by a fixed step per
 * frame, is far enough along. Back uses no coroutine and loads the showroom directly.
 */
#include "game/shell/LevelSelection.h"

#include "game/shell/GameKeys.h"
#include "game/shell/MenuManager.h"
#include "game/shell/SceneNames.h"
#include "game/shell/ShellAds.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Settings.h"
#include "platform/engine/animation/Animator.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"

using engine::Settings;

namespace {

// Null when the level has fewer than two children, so a button without a lock icon is still set
// up.
engine::SceneObject* LockIcon(engine::SceneObject& level) {
    auto& children = level.transform()->children();
    return children.size() > 1 ? children[1]->gameObject() : nullptr;
}

}  // namespace

void LevelSelection::Start() {
    // Set by the scene; a missing one is named once here.
    Required(LoadingPanel, "LoadingPanel");
    Required(loadingbar, "loadingbar");
    RequiredEach(Levels, "Levels");
    Required(cash, "cash");
    if (cash) cash->text = std::to_string(Settings::GetInt(GameKeys::kCash));

    // Corrected and stored before the buttons are set: a fresh install has level 1 unlocked,
    // and a count beyond the levels there are unlocks exactly all of them.
    if (Settings::GetInt(GameKeys::kUnlockLevels) <= 0) Settings::SetInt(GameKeys::kUnlockLevels, 1);
    const int levelCount = static_cast<int>(Levels.size());
    if (Settings::GetInt(GameKeys::kUnlockLevels) > levelCount)
        Settings::SetInt(GameKeys::kUnlockLevels, levelCount);
    currentlevel = Settings::GetInt(GameKeys::kUnlockLevels);

    for (int i = 0; i < levelCount; ++i) {
        engine::SceneObject* level = Levels[i].get();
        if (!level) continue;
        auto* button = level->GetComponent<engine::Button>();
        engine::SceneObject* lock = LockIcon(*level);
        // currentlevel is a count while i is an index: with 3 unlocked, indices 0, 1 and 2 open
        // and index 2 carries the highlight.
        const bool unlocked = i < currentlevel;
        if (button) button->interactable = unlocked;
        if (lock) lock->SetActive(!unlocked);
        if (unlocked && currentlevel >= 1 && Levels[currentlevel - 1]) {
            if (auto* highlight = Levels[currentlevel - 1]->GetComponent<engine::Animator>())
                highlight->SetEnabled(true);
        }
    }
}

void LevelSelection::SelectLevel(int i) {
    MenuManager::checklevel = i;
    LoadLevel();
}

void LevelSelection::ShowLoadingPanel() {
    if (LoadingPanel) LoadingPanel->SetActive(true);
}

void LevelSelection::LoadLevel() {
    ShowLoadingPanel();
    StartCoroutine(LoadingRoutine(SceneNames::kCareer), "LoadingRoutine");
    ShellAds::ShowInterstitial();
}

void LevelSelection::EndlessMode() {
    ShowLoadingPanel();
    StartCoroutine(LoadingRoutine(SceneNames::kEndless), "LoadingRoutine");
    ShellAds::ShowInterstitial();
}

void LevelSelection::Back() {
    ShowLoadingPanel();
    engine::SceneManager::LoadSceneAsync(SceneNames::kShowroom);
}

// The name is taken by value because the coroutine outlives the caller's argument and still needs
// it after the first wait.
engine::Routine LevelSelection::LoadingRoutine(std::string sceneName) {
    co_await engine::NextFrame{};

    auto load = engine::SceneManager::LoadSceneAsync(sceneName);
    if (!load) co_return;  // not in the build list (logged by the scene manager)
    load->SetAllowSceneActivation(false);
    engine::Ref<engine::Image> bar = loadingbar;
    if (!bar) {
        // Nothing to wait for: the scene shows as soon as its data is in.
        engine::Log::Error("LevelSelection: loadingbar has no image; loading '" + sceneName + "' without it");
        load->SetAllowSceneActivation(true);
        co_return;
    }
    bar->SetFillAmount(0.0f);

    while (!load->isDone()) {
        // The bar can go away during the wait; its fill could then never reach the threshold, so
        // the scene is released without it.
        if (!bar) {
            load->SetAllowSceneActivation(true);
        } else {
            // The step is per frame, not per second: 0.95 / 0.009 takes 106 frames, about 1.8
            // seconds at 60 frames per second, however fast the data loads.
            bar->SetFillAmount(bar->fillAmount() + kBarStep);
            if (load->progress() >= kLoadReady && bar->fillAmount() >= kBarToActivate)
                load->SetAllowSceneActivation(true);
        }
        co_await engine::NextFrame{};
    }
}

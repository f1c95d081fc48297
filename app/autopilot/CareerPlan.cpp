/*
 * Plays a career level by pressing the game's own buttons and reading the stored progress to judge
 * the result. Play waits for the ads around the menus, works out which level to start from and
 * goes on until the wanted one is done. PlayLevel enters a level from the selection screen, while
 * Drive takes over inside a loaded level: it starts the mission, lets a KeyboardDriver steer and
 * polls each frame for the completion or fail panel. Drive ends the session itself on a timeout
 * only when the caller passes no flag to receive it.
 */
#include "app/autopilot/CareerPlan.h"

#include <algorithm>

#include "app/autopilot/Autopilot.h"
#include "app/autopilot/Controls.h"
#include "app/autopilot/KeyboardDriver.h"
#include "app/autopilot/Steps.h"
#include "game/career/CareerNames.h"
#include "game/career/GameManager.h"
#include "game/career/LevelCompleteTrigger.h"
#include "game/shell/GameKeys.h"
#include "game/shell/SceneNames.h"
#include "game/shell/ShellNames.h"
#include "platform/engine/FoundObjects.h"
#include "platform/engine/ObjectApi.h"
#include "platform/engine/Settings.h"
#include "services/ads/AdsController.h"

namespace app {

std::string CareerPlan::Describe() const {
    return "career level " + std::to_string(level_);
}

engine::Routine CareerPlan::Play(Autopilot& pilot) {
    // A player takes in the menu while the ad networks start (their start withdraws the
    // menu's banner request; the next screen asks again).
    AWAIT(steps::WaitForScene(pilot, SceneNames::kMainMenu, 30));
    AWAIT(steps::WaitFor(
        pilot, "the ad networks to start",
        [] { return Tarnwick::Ads::AdsController::Instance()->objAdmob()->IsInitialized(); }, 90));
    engine::WaitForSecondsRealtime look(1.0f);
    co_await look;
    AWAIT(steps::MenuToLevelSelection(pilot));
    // A moment in another window once the showroom's ad is over: coming back shows the resume ad.
    AWAIT(steps::WaitFor(
        pilot, "the showroom's ad to be over",
        [] { return !Tarnwick::Ads::AdsController::Instance()->WasDisplayingAd(); }, 60));
    // ... and the level selection's banner back after it.
    AWAIT(steps::WaitFor(
        pilot, "the level selection's banner",
        [] { return Tarnwick::Ads::AdsController::Instance()->objAdmob()->IsBannerShowing(); }, 30));
    AWAIT(steps::Background(pilot, 5));
    AWAIT(steps::WaitForAdToClose(pilot));
    // The level selection has raised a fresh store's "UnlockLevels" to 1 by now.
    const int unlockedBefore = engine::Settings::GetInt(GameKeys::kUnlockLevels, 0);
    // With level_ 4 and UnlockLevels 2, play starts at 2, and levels 2 and 3 come before 4. A
    // stored 0 starts at 1, and a stored 9 starts at 4, the wanted level itself. std::clamp needs
    // level_ to be at least 1.
    const int first = std::clamp(unlockedBefore, 1, level_);
    if (first < level_)
        pilot.transcript().Line("career: level " + std::to_string(level_) + " is locked (UnlockLevels " +
                                std::to_string(unlockedBefore) + "), so levels " + std::to_string(first) +
                                " to " + std::to_string(level_ - 1) + " are played first");
    AWAIT(PlayLevel(pilot, first));
    // Each completion panel's Next button opens the level after it, as a player goes on.
    for (int level = first + 1; level <= level_; ++level) {
        AWAIT(steps::Press(pilot, CareerNames::kNextButton));
        AWAIT(steps::WaitForScene(pilot, SceneNames::kCareer));
        AWAIT(Drive(pilot));
    }
    int unlocked = engine::Settings::GetInt(GameKeys::kUnlockLevels, 0);
    // Delivering level 3 needs a stored UnlockLevels of 4 or more. A store that was already that
    // far passes too, so the message gives the value before and after.
    pilot.Finish(unlocked >= level_ + 1, "level " + std::to_string(level_) + " delivered; UnlockLevels " +
                                             std::to_string(unlockedBefore) + " -> " +
                                             std::to_string(unlocked));
}

engine::Routine CareerPlan::PlayLevel(Autopilot& pilot, int level) {
    AWAIT(steps::Press(pilot, ShellNames::kLevelButtonPrefix + std::to_string(level)));
    AWAIT(steps::WaitForScene(pilot, SceneNames::kCareer, 60));
    AWAIT(Drive(pilot));
}

engine::Routine CareerPlan::Drive(Autopilot& pilot, bool* failed) {
    AWAIT(steps::WaitFor(
        pilot, "the level controller", [] { return GameManager::instance.get() != nullptr; }, 30));
    AWAIT(steps::Press(pilot, CareerNames::kStartButton));
    KeyboardDriver* driver = pilot.gameObject()->AddComponent<KeyboardDriver>();
    // The driver can be gone before this routine is, so it is reached through a reference that is
    // tested before each use.
    engine::Ref<KeyboardDriver> driverRef(driver);
    // Matches the line written just below, so the loop reports only the phases after the first.
    KeyboardDriver::Phase last = KeyboardDriver::Phase::ToPickup;
    pilot.transcript().Line("drive: to the passenger");
    engine::FoundObjects<LevelCompleteTrigger> trigger;
    // The trigger's flag alone is not enough: the panel must also be up, because callers go on to
    // press buttons.
    auto completed = [&trigger] {
        LevelCompleteTrigger* done = trigger.First();
        return done && done->completed() && done->completepanel && done->completepanel->activeInHierarchy();
    };
    while (!completed()) {
        if (GameManager* gm = GameManager::instance.get();
            gm && gm->failpanel && gm->failpanel->activeInHierarchy()) {
            // The driver is removed on both ways out so that it stops working the keys; the next
            // Drive call adds its own.
            if (driverRef) engine::Destroy(driverRef.get());
            // The flag is only ever set to true here, so the caller must start it at false.
            if (failed) {
                *failed = true;
                co_return;
            }
            pilot.Finish(false, "the level's time ran out");
            co_return;
        }
        // The boarding notice: read and dismissed, as a player does.
        if (Controls::Press("OkButton")) pilot.transcript().Line("press: OkButton");
        if (driverRef && driverRef->phase() != last) {
            last = driverRef->phase();
            // Indexed by the value of Phase, so the order must follow that enum: Boarding is 1 and
            // gives "boarding".
            static const char* names[] = {"to the passenger", "boarding", "following the route", "arrived"};
            pilot.transcript().Line(std::string("drive: ") + names[static_cast<int>(last)]);
        }
        co_await engine::NextFrame{};
    }
    if (driverRef) engine::Destroy(driverRef.get());
    pilot.transcript().Line("level complete");
}

}  // namespace app

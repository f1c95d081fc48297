/*
 * Plays the endless mode for a set amount of game time and returns to the main menu. Play opens
 * the mode from the level selection and hands over to Run, which works frame by frame: it finds
 * the controller and the runner, retries after a failed run, and otherwise taps a key in the
 * direction LaneSteering gives. Run finishes by pressing pause and home, so its caller must then
 * wait for the main menu.
 */
#include "app/autopilot/EndlessPlan.h"

#include "app/autopilot/Autopilot.h"
#include "app/autopilot/Controls.h"
#include "app/autopilot/LaneSteering.h"
#include "app/autopilot/Steps.h"
#include "game/endless/EndlessNames.h"
#include "game/endless/RunSummary.h"
#include "game/endless/myGameController.h"
#include "game/endless/myPlayerMoves.h"
#include "game/shell/SceneNames.h"
#include "game/shell/ShellNames.h"
#include "platform/engine/ObjectApi.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Time.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/ui/Text.h"

namespace app {

std::string EndlessPlan::Describe() const {
    return "endless run for " + std::to_string(static_cast<int>(seconds_)) + " s";
}

engine::Routine EndlessPlan::Play(Autopilot& pilot) {
    AWAIT(steps::MenuToLevelSelection(pilot));
    AWAIT(steps::Press(pilot, ShellNames::kEndlessModeButton));
    AWAIT(steps::WaitForScene(pilot, SceneNames::kEndless, 60));
    AWAIT(Run(pilot, seconds_));
    AWAIT(steps::WaitForScene(pilot, SceneNames::kMainMenu, 60));
    pilot.Finish(
        true, "ran the endless mode for " + std::to_string(static_cast<int>(seconds_)) + " s and went home");
}

engine::Routine EndlessPlan::Run(Autopilot& pilot, double seconds) {
    using engine::Input;
    using engine::KeyCode;
    // Read off the engine's double clock, not summed from frame deltas: a float sum loses time
    // over hours, and the frames spent pressing keys and retrying count as played.
    const double start = engine::Time::timeAsDouble();
    double played = 0;
    int runs = 1;
    // The observer's figure can trail the stored cash by up to a second, because it holds back
    // small changes.
    int lastCash = pilot.observer().cash();
    double nextDecision = 0;
    // Held across frames; they read null once a retry reloads the scene, and are found again.
    engine::Ref<myGameController> heldController;
    engine::Ref<myPlayerMoves> heldRunner;
    while (played < seconds) {
        co_await engine::NextFrame{};
        // Updated ahead of every continue below, so frames spent waiting for the scene's objects
        // count too and cannot stretch the run.
        played = engine::Time::timeAsDouble() - start;
        if (!heldController) heldController = engine::FindObjectOfType<myGameController>();
        if (!heldRunner) heldRunner = engine::FindObjectOfType<myPlayerMoves>();
        myGameController* controller = heldController.get();
        myPlayerMoves* runner = heldRunner.get();
        // Right after a load either object may be absent or not yet enabled; nothing is read from
        // them until both are running.
        if (!controller || !runner || !controller->isActiveAndEnabled() || !runner->isActiveAndEnabled())
            continue;
        if (controller->FailPanl && controller->FailPanl->activeInHierarchy()) {
            pilot.transcript().Line("run " + std::to_string(runs) + " ended: out of fuel after collecting " +
                                    std::to_string(pilot.observer().cash() - lastCash) + " cash");
            if (auto* summary = engine::FindObjectOfType<RunSummary>(); summary && summary->told())
                pilot.transcript().Line("run " + std::to_string(runs) +
                                        " summary: " + summary->distance->text + ", " + summary->best->text);
            // The new baseline makes the next report cover one run only: going from 500 to 620
            // reports 120, and the next run counts from 620.
            lastCash = pilot.observer().cash();
            ++runs;
            AWAIT(steps::Press(pilot, EndlessNames::kRetryButton));
            AWAIT(steps::WaitForScene(pilot, SceneNames::kEndless, 30));
            continue;
        }
        if (played < nextDecision) continue;
        // At most four decisions a second. The first comes as soon as the runner is ready, since
        // nextDecision starts at 0.
        nextDecision = played + 0.25;
        engine::Vector3 p = runner->transform()->position();
        int move = LaneSteering::Decide(p.x, p.z);
        if (move != 0) {
            KeyCode key = move < 0 ? KeyCode::A : KeyCode::D;
            // The key is down for one frame and then released, so each decision is a separate
            // press. Decide gives only a direction, so a lane two away is approached by presses at
            // least a quarter of a second apart.
            Input::FeedKey(key, true);
            co_await engine::NextFrame{};
            Input::FeedKey(key, false);
        }
    }
    pilot.transcript().Line("endless: " + std::to_string(static_cast<int>(seconds)) + " s played in " +
                            std::to_string(runs) + " run(s)");
    AWAIT(steps::Press(pilot, EndlessNames::kPauseButton));
    AWAIT(steps::Press(pilot, EndlessNames::kHomeButton));
}

}  // namespace app

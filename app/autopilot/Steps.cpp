/*
 * Drives the game's screens as a player would: waits for a condition, scene or button, taps, and
 * lets frames pass so that the tap can land. WaitFor is the polling loop under the scene and ad
 * waits, while Press runs its own loop because it may have to skip a tutorial on the way. A step
 * that runs out of time calls pilot.Finish(false, ...) and then simply returns, so a caller learns
 * of the failure from pilot.finished(). The session scripts are chains of these steps, each with
 * its own real-time deadline.
 */
#include "app/autopilot/Steps.h"

#include <algorithm>
#include <memory>

#include "app/autopilot/Autopilot.h"
#include "app/autopilot/Controls.h"
#include "game/career/CareerNames.h"
#include "game/career/GameManager.h"
#include "game/shell/SceneNames.h"
#include "game/shell/ShellNames.h"
#include "platform/engine/Application.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "platform/engine/ui/Button.h"
#include "platform/primary_ads/Sandbox.h"
#include "services/tutorial/TutorialViewBuilder.h"

namespace app::steps {

namespace {
double Now() {
    return engine::Time::realtimeSinceStartupAsDouble();
}
}  // namespace

bool AdUp() {
    primary_ads::Sandbox* s = primary_ads::Sandbox::Find();
    return s && s->FullScreenOverlay().has_value();
}

// Tests `done` before the deadline, so a condition that already holds returns without giving up a
// frame, and a zero or negative timeout still gets one test.
engine::Routine WaitFor(Autopilot& pilot, std::string what, std::function<bool()> done, float timeout) {
    double until = Now() + timeout;
    while (!done()) {
        if (Now() > until) {
            pilot.Finish(false, "gave up waiting for " + what);
            co_return;
        }
        co_await engine::NextFrame{};
    }
}

engine::Routine WaitForScene(Autopilot& pilot, std::string scene, float timeout) {
    AWAIT(WaitFor(
        pilot, "scene " + scene,
        [scene] {
            engine::Scene* s = engine::SceneManager::GetActiveScene();
            return s && s->name == scene;
        },
        timeout));
    // One more frame so that the new scene's components have started.
    co_await engine::NextFrame{};
}

engine::Routine WaitForAdToClose(Autopilot& pilot, float timeout) {
    AWAIT(WaitFor(
        pilot, "the ad to close", [] { return !AdUp(); }, timeout));
}

engine::Routine Press(Autopilot& pilot, std::string button, float timeout) {
    double until = Now() + timeout;
    while (true) {
        // The tap is held back while an ad is up, and the time the ad takes counts against this
        // timeout.
        if (!AdUp() && Controls::Press(button)) break;
        // A first-visit tutorial covering the screen: skip it, as a player who knows the game does.
        if (!AdUp() && Controls::Press(Tarnwick::Tutorial::kSkipTutorialButtonName)) {
            pilot.transcript().Line("press: SkipTutorialButton (a tutorial covered '" + button + "')");
            for (int i = 0; i < 3; ++i) co_await engine::NextFrame{};
        }
        if (Now() > until) {
            pilot.Finish(false, "no button '" + button + "' to press");
            co_return;
        }
        co_await engine::NextFrame{};
    }
    pilot.transcript().Line("press: " + button);
    // The tap lands over the next two frames.
    co_await engine::NextFrame{};
    co_await engine::NextFrame{};
    co_await engine::NextFrame{};
}

engine::Routine PressForScene(Autopilot& pilot, std::string button, std::string scene, float timeout) {
    // The screens move their content when the banner comes or goes: a tap whose press and
    // release straddle that move releases off the button and is no click. A player taps again.
    const double until = Now() + timeout;
    // The listener holds its own share of this flag, so a click can be recorded without relying on
    // this routine's locals.
    auto clicked = std::make_shared<bool>(false);
    const engine::Delegate<void()> onClick([clicked] { *clicked = true; });
    engine::Ref<engine::Button> watched;
    while (true) {
        AWAIT(WaitFor(
            pilot, "button " + button, [&button] { return Controls::FindButton(button) != nullptr; },
            static_cast<float>(until - Now())));
        // After a timeout there may be no button, and the lines below would use a null one.
        if (pilot.finished()) co_return;
        watched = Controls::FindButton(button);
        watched->onClick.AddListener(onClick);
        AWAIT(Press(pilot, button, static_cast<float>(until - Now())));
        // The tap may have changed the scene and taken the button with it, so the reference is
        // checked first. Unhooking matters for a retry, which adds the listener again.
        if (engine::Button* b = watched.get()) b->onClick.RemoveListener(onClick);
        if (pilot.finished()) co_return;
        if (*clicked) break;
        if (Now() > until) {
            pilot.Finish(false, "the tap on '" + button + "' never took");
            co_return;
        }
        pilot.transcript().Line("press: " + button + " again (the tap did not take)");
    }
    // The tap has taken by now, so the scene gets at least 1 s: at 59.8 s of a 60 s timeout it
    // waits 1 s, not 0.2 s.
    AWAIT(WaitForScene(pilot, scene, static_cast<float>(std::max(1.0, until - Now()))));
}

engine::Routine Background(Autopilot& pilot, float seconds) {
    char line[80];
    std::snprintf(line, sizeof line, "focus: lost for %.0f s (game clock held)", seconds);
    pilot.transcript().Line(line);
    engine::Application::SetPaused(true);
    // Counted in real time, because the game clock is held until SetPaused(false).
    engine::WaitForSecondsRealtime away(seconds);
    co_await away;
    engine::Application::SetPaused(false);
    pilot.transcript().Line("focus: back");
    // The resume ad comes up a moment after the return.
    engine::WaitForSecondsRealtime settle(0.5f);
    co_await settle;
}

engine::Routine MenuToLevelSelection(Autopilot& pilot) {
    AWAIT(WaitForScene(pilot, SceneNames::kMainMenu, 30));
    AWAIT(PressForScene(pilot, ShellNames::kPlayButton, SceneNames::kShowroom));
    AWAIT(PressForScene(pilot, ShellNames::kSelectButton, SceneNames::kLevelSelection));
}

engine::Routine StartCareerLevelOne(Autopilot& pilot) {
    AWAIT(MenuToLevelSelection(pilot));
    // An ad gets its own 60 s here; left to Press, it would use up the 30 s meant for the button.
    AWAIT(WaitForAdToClose(pilot));
    AWAIT(Press(pilot, ShellNames::kLevelButtonPrefix + std::string("1")));
    AWAIT(WaitForScene(pilot, SceneNames::kCareer, 60));
    AWAIT(WaitFor(
        pilot, "the level controller", [] { return GameManager::instance.get() != nullptr; }, 30));
    AWAIT(Press(pilot, CareerNames::kStartButton));
}

}  // namespace app::steps

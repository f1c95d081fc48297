/*
 * Feeds arrow keys on a fixed timetable to run the vehicle off the road in career level 1, then
 * waits for the level's CrashFeedback to count an impact. The session succeeds shortly after the
 * first crash and fails at once if the level has no such feedback.
 */
#include "app/autopilot/CrashPlan.h"

#include <string>

#include "app/autopilot/Autopilot.h"
#include "app/autopilot/Steps.h"
#include "content/career/CrashFeedback.h"
#include "platform/engine/ObjectApi.h"
#include "platform/engine/input/Input.h"

namespace app {

namespace {
constexpr float kStraightSeconds = 2.0f;  // of game time at full throttle before turning
constexpr float kTurnSeconds = 0.8f;
constexpr float kAfterCrashSeconds = 0.15f;
}  // namespace

engine::Routine CrashPlan::Play(Autopilot& pilot) {
    AWAIT(steps::StartCareerLevelOne(pilot));
    engine::Ref<content::career::CrashFeedback> feedback(
        engine::FindObjectOfType<content::career::CrashFeedback>());
    if (!feedback) {
        pilot.Finish(false, "the career level has no crash feedback");
        co_return;
    }
    pilot.transcript().Line("drive: full throttle, then off the road to the right and on");
    // Stays down through the turn and the wait for the crash, so the vehicle keeps driving forward
    // until it hits something.
    engine::Input::FeedKey(engine::KeyCode::UpArrow, true);
    engine::WaitForSeconds straight(kStraightSeconds);
    co_await straight;
    // A quarter turn or so, then straight on into whatever stands there.
    engine::Input::FeedKey(engine::KeyCode::RightArrow, true);
    engine::WaitForSeconds turn(kTurnSeconds);
    co_await turn;
    engine::Input::FeedKey(engine::KeyCode::RightArrow, false);
    // Also true once the feedback object is gone, so the wait does not run its full 60 seconds for
    // nothing; the check after it tells the two cases apart.
    auto crashed = [feedback] { return !feedback || feedback->crashes() > 0; };
    AWAIT(steps::WaitFor(pilot, "a crash", crashed, 60));
    engine::Input::FeedKey(engine::KeyCode::UpArrow, false);
    if (!feedback) co_return;
    pilot.transcript().Line("crash: sparks and a camera shake");
    engine::WaitForSeconds after(kAfterCrashSeconds);
    co_await after;
    pilot.Finish(true, "crashed into a building in career level 1");
}

}  // namespace app

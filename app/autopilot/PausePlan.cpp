/*
 * Pauses career level 1 after a short drive and checks that the rectangle banner and the pause
 * card's buttons do not overlap. Play waits until the banner shows or the card reports no room for
 * it, lets the picture settle, then reads the state afresh to reach its verdict. The helpers look
 * up the sandbox and the game manager on each call and keep nothing between calls.
 */
#include "app/autopilot/PausePlan.h"

#include <string>

#include "app/autopilot/Autopilot.h"
#include "app/autopilot/Steps.h"
#include "content/career/PauseCardLayout.h"
#include "game/career/CareerNames.h"
#include "game/career/GameManager.h"
#include "platform/engine/ObjectApi.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Screen.h"
#include "platform/primary_ads/Sandbox.h"

namespace app {

namespace {
constexpr float kDriveSeconds = 1.5f;  // real seconds at full throttle before pausing
constexpr float kShownSeconds = 0.5f;  // of the banner on screen before the session ends

bool BannerShows() {
    primary_ads::Sandbox* s = primary_ads::Sandbox::Find();
    return s && !s->VisibleBanners().empty();
}

// The pause card's buttons the banner covers, by name; empty when none.
std::string Covered() {
    std::string names;
    const GameManager* gm = GameManager::instance.get();
    primary_ads::Sandbox* s = primary_ads::Sandbox::Find();
    if (!gm || !gm->Pausepanel || !s || s->VisibleBanners().empty()) return names;
    const engine::Rect top = s->VisibleBanners().front().rect;  // from the top left
    // Button rectangles count y from the bottom, so the banner is flipped before comparing. On a
    // screen 1000 high, a banner at y 100 with height 250 ends at 350 from the top and gets y 650.
    const engine::Rect banner{top.x, static_cast<float>(engine::Screen::height()) - top.yMax(), top.width,
                              top.height};
    for (engine::Button* b : gm->Pausepanel->GetComponentsInChildren<engine::Button>())
        if (b->GetComponent<engine::RectTransform>()->screenRect().Overlaps(banner))
            names += (names.empty() ? "" : ", ") + b->name();
    return names;
}

// Uses the real-time clock, so the wait also ends while game time stands still.
engine::Routine Wait(float seconds) {
    const double until = engine::Time::realtimeSinceStartupAsDouble() + seconds;
    while (engine::Time::realtimeSinceStartupAsDouble() < until) co_await engine::NextFrame{};
}
}  // namespace

engine::Routine PausePlan::Play(Autopilot& pilot) {
    AWAIT(steps::StartCareerLevelOne(pilot));
    engine::Input::FeedKey(engine::KeyCode::UpArrow, true);
    AWAIT(Wait(kDriveSeconds));
    // Released before the pause control is pressed, so no throttle is held while the card is up.
    engine::Input::FeedKey(engine::KeyCode::UpArrow, false);
    AWAIT(steps::Press(pilot, CareerNames::kPauseButton));
    auto* layout = engine::FindObjectOfType<content::career::PauseCardLayout>();
    if (!layout) {
        pilot.Finish(false, "the pause panel has no card layout");
        co_return;
    }
    engine::Ref<content::career::PauseCardLayout> card(layout);
    // Either outcome ends the wait. A card that has gone does not count as having no room.
    AWAIT(steps::WaitFor(
        pilot, "the rectangle banner",
        [card] { return BannerShows() || (card && !card->HasRoomForBanner()); }, 30));
    AWAIT(Wait(kShownSeconds));
    // Tested before the banner itself: on a screen without room a missing banner is the expected
    // result and passes.
    if (card && !card->HasRoomForBanner()) {
        pilot.Finish(true, "career level 1 paused; the screen has no room for the rectangle banner");
        co_return;
    }
    // Must come before the overlap check, because Covered also returns an empty text when there is
    // no banner, which would read as a pass.
    if (!BannerShows()) {
        pilot.Finish(false, "the rectangle banner left the pause card");
        co_return;
    }
    if (std::string covered = Covered(); !covered.empty()) {
        pilot.Finish(false, "the rectangle banner covers " + covered);
        co_return;
    }
    pilot.Finish(true, "career level 1 paused, the rectangle banner clear of the card's buttons");
}

}  // namespace app

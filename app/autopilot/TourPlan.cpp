#include "app/autopilot/TourPlan.h"

#include "app/autopilot/Autopilot.h"
#include "app/autopilot/CareerPlan.h"
#include "app/autopilot/EndlessPlan.h"
#include "app/autopilot/Steps.h"
#include "game/career/CareerNames.h"
#include "game/shell/CarSelectionScreen.h"
#include "game/shell/GameKeys.h"
#include "game/shell/MainMenu.h"
#include "game/shell/SceneNames.h"
#include "game/shell/ShellNames.h"
#include "platform/engine/Settings.h"
#include "services/ads/AdsController.h"

namespace app {

namespace {
// More than any price of the showroom needs; a video that pays nothing shows here.
constexpr int kMaxVideos = 10;
}  // namespace

engine::Routine TourPlan::Play(Autopilot& pilot) {
    AWAIT(steps::WaitForScene(pilot, SceneNames::kMainMenu, 30));

    // A fresh store holds less cash than vehicle 1 costs: the tour earns it as a player would,
    // with one rewarded video (1000 cash each) after another until the price is covered.
    const int price = CarSelectionScreen::PriceOf(1);
    int videos = 0;
    do {
        const int before = engine::Settings::GetInt(GameKeys::kCash, 0);
        pilot.transcript().Line("tour: vehicle 1 costs " + std::to_string(price) + ", cash is " +
                                std::to_string(before) +
                                (videos == 0 ? ": a rewarded video" : ": another rewarded video"));
        // The reward is paid while the last video is still up; the next one loads once it closes.
        AWAIT(steps::WaitForAdToClose(pilot));
        // A player opens the offer once the menu shows it has a video to watch.
        AWAIT(steps::WaitFor(
            pilot, "a rewarded video to be ready",
            [] { return Tarnwick::Ads::AdsController::Instance()->IsRewardReady(true); }, 180));
        AWAIT(steps::Press(pilot, ShellNames::kFreeCashButton));
        AWAIT(steps::Press(pilot, ShellNames::kWatchButton, 60));
        AWAIT(steps::WaitFor(
            pilot, "the rewarded video's " + std::to_string(MainMenu::kRewardedCash) + " cash",
            [before] {
                return engine::Settings::GetInt(GameKeys::kCash, 0) >= before + MainMenu::kRewardedCash;
            },
            90));
        ++videos;
    } while (engine::Settings::GetInt(GameKeys::kCash, 0) < price && videos < kMaxVideos);
    if (engine::Settings::GetInt(GameKeys::kCash, 0) < price) {
        pilot.Finish(false, std::to_string(videos) + " rewarded videos did not pay for vehicle 1");
        co_return;
    }

    // The showroom: vehicle 1 is bought and taken.
    AWAIT(steps::Press(pilot, ShellNames::kPlayButton));
    AWAIT(steps::WaitForScene(pilot, SceneNames::kShowroom));
    AWAIT(steps::Press(pilot, ShellNames::kNextVehicleButton));
    AWAIT(steps::Press(pilot, ShellNames::kBuyButton));
    AWAIT(steps::WaitFor(
        pilot, "vehicle 1 to be owned",
        [] { return engine::Settings::GetInt(GameKeys::VehicleOwned(1), 0) == 1; }, 10));
    AWAIT(steps::Press(pilot, ShellNames::kSelectButton));
    AWAIT(steps::WaitForScene(pilot, SceneNames::kLevelSelection));
    if (engine::Settings::GetInt(GameKeys::kSelectedVehicle, 0) != 1) {
        pilot.Finish(false, "the showroom did not store vehicle 1 as the selected one");
        co_return;
    }

    // Level 1 to its completion, then the next level, then home.
    AWAIT(CareerPlan::PlayLevel(pilot, 1));
    AWAIT(steps::Press(pilot, CareerNames::kNextButton));
    AWAIT(steps::WaitForScene(pilot, SceneNames::kCareer));
    AWAIT(CareerPlan::Drive(pilot));
    AWAIT(steps::Press(pilot, CareerNames::kHomeButton));
    AWAIT(steps::WaitForScene(pilot, SceneNames::kShowroom));

    // A minute of the endless run in the bought vehicle (the showroom opens on it), then home.
    AWAIT(steps::Press(pilot, ShellNames::kSelectButton));
    AWAIT(steps::WaitForScene(pilot, SceneNames::kLevelSelection));
    AWAIT(steps::Press(pilot, ShellNames::kEndlessModeButton));
    AWAIT(steps::WaitForScene(pilot, SceneNames::kEndless, 60));
    AWAIT(EndlessPlan::Run(pilot, 60));
    AWAIT(steps::WaitForScene(pilot, SceneNames::kMainMenu, 60));
    pilot.Finish(true, "toured menu, " + std::to_string(videos) +
                           " rewarded videos, showroom, two career levels and the endless run");
}

}  // namespace app

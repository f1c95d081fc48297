#include "app/autopilot/TourPlan.h"

#include "services/ads/AdsController.h"

#include "app/autopilot/Autopilot.h"
#include "app/autopilot/CareerPlan.h"
#include "app/autopilot/EndlessPlan.h"
#include "app/autopilot/Steps.h"
#include "platform/engine/Settings.h"

namespace app {

engine::Routine TourPlan::Play(Autopilot& pilot) {
    AWAIT(steps::WaitForScene(pilot, "MainMenu", 30));

    // The rewarded video pays 1000 cash when watched to the end.
    int before = engine::Settings::GetInt("Cash", 0);
    // A player opens the offer once the menu shows it has a video to watch.
    AWAIT(steps::WaitFor(
        pilot, "a rewarded video to be ready",
        [] { return Tarnwick::Ads::AdsController::Instance()->IsRewardReady(true); }, 180));
    AWAIT(steps::Press(pilot, "FreeCash"));
    AWAIT(steps::Press(pilot, "Watch", 60));
    AWAIT(steps::WaitFor( pilot, "the rewarded video's 1000 cash", [before] { return engine::Settings::GetInt("Cash", 0) >= before + 1000; }, 90));

    // The showroom: vehicle 1 is bought and taken.
    AWAIT(steps::Press(pilot, "Play"));
    AWAIT(steps::WaitForScene(pilot, "CarSelection"));
    AWAIT(steps::Press(pilot, "NextVehicle"));
    AWAIT(steps::Press(pilot, "Buy"));
    AWAIT(steps::WaitFor( pilot, "vehicle 1 to be owned", [] { return engine::Settings::GetInt("G1", 0) == 1; }, 10));
    AWAIT(steps::Press(pilot, "Select"));
    AWAIT(steps::WaitForScene(pilot, "LevelSelection"));
    if (engine::Settings::GetInt("SelectedRCCVehicle", 0) != 1) {
        pilot.Finish(false, "the showroom did not store vehicle 1 as the selected one");
        co_return;
    }

    // Level 1 to its completion, then the next level, then home.
    AWAIT(CareerPlan::PlayLevel(pilot, 1));
    AWAIT(steps::Press(pilot, "NextButton"));
    AWAIT(steps::WaitForScene(pilot, "GamePlay"));
    AWAIT(CareerPlan::Drive(pilot));
    AWAIT(steps::Press(pilot, "HomeButton"));
    AWAIT(steps::WaitForScene(pilot, "CarSelection"));

    // A minute of the endless run in the bought vehicle, then home.
    AWAIT(steps::Press(pilot, "NextVehicle"));
    AWAIT(steps::Press(pilot, "Select"));
    AWAIT(steps::WaitForScene(pilot, "LevelSelection"));
    AWAIT(steps::Press(pilot, "EndlessMode"));
    AWAIT(steps::WaitForScene(pilot, "Rozarov Edazo", 60));
    AWAIT(EndlessPlan::Run(pilot, 60));
    AWAIT(steps::WaitForScene(pilot, "MainMenu", 60));
    pilot.Finish(true, "toured menu, rewarded video, showroom, two career levels and the endless run");
}

}  // namespace app

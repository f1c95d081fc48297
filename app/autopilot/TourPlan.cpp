#include "app/autopilot/TourPlan.h"

#include "app/autopilot/Autopilot.h"
#include "app/autopilot/CareerPlan.h"
#include "app/autopilot/EndlessPlan.h"
#include "app/autopilot/Steps.h"
#include "platform/engine/Settings.h"

namespace app {

engine::Routine TourPlan::Play(Autopilot& pilot) {
    co_await steps::WaitForScene(pilot, "MainMenu", 30);

    // The rewarded video pays 1000 cash when watched to the end.
    int before = engine::Settings::GetInt("Cash", 0);
    co_await steps::Press(pilot, "FreeCash");
    co_await steps::Press(pilot, "Watch", 60);
    co_await steps::WaitFor(
        pilot, "the rewarded video's 1000 cash", [before] { return engine::Settings::GetInt("Cash", 0) >= before + 1000; },
        90);

    // The showroom: vehicle 1 is bought and taken.
    co_await steps::Press(pilot, "Play");
    co_await steps::WaitForScene(pilot, "CarSelection");
    co_await steps::Press(pilot, "NextVehicle");
    co_await steps::Press(pilot, "Buy");
    co_await steps::WaitFor(
        pilot, "vehicle 1 to be owned", [] { return engine::Settings::GetInt("G1", 0) == 1; }, 10);
    co_await steps::Press(pilot, "Select");
    co_await steps::WaitForScene(pilot, "LevelSelection");
    if (engine::Settings::GetInt("SelectedRCCVehicle", 0) != 1) {
        pilot.Finish(false, "the showroom did not store vehicle 1 as the selected one");
        co_return;
    }

    // Level 1 to its completion, then the next level, then home.
    co_await CareerPlan::PlayLevel(pilot, 1);
    co_await steps::Press(pilot, "Next");
    co_await steps::WaitForScene(pilot, "GamePlay");
    co_await CareerPlan::Drive(pilot);
    co_await steps::Press(pilot, "Home");
    co_await steps::WaitForScene(pilot, "CarSelection");

    // A minute of the endless run, then home.
    co_await steps::Press(pilot, "Select");
    co_await steps::WaitForScene(pilot, "LevelSelection");
    co_await steps::Press(pilot, "EndlessMode");
    co_await steps::WaitForScene(pilot, "Rozarov Edazo", 60);
    co_await EndlessPlan::Run(pilot, 60);
    co_await steps::WaitForScene(pilot, "MainMenu", 60);
    pilot.Finish(true, "toured menu, rewarded video, showroom, two career levels and the endless run");
}

}  // namespace app

#pragma once
#include <functional>
#include <string>

#include "platform/engine/Routine.h"

// GCC 12 destroys the temporaries of a co_await expression (strings, lambdas) twice, so a
// routine is made first and awaited by name.
#define AWAIT(routine)                          \
    do {                                        \
        ::engine::Routine awaited_ = (routine); \
        co_await awaited_;                      \
    } while (0)

namespace app {

class Autopilot;

// Building blocks of the session scripts. Each waits in game frames and gives up (ending the
// session as failed) after `timeout` seconds of real time.
namespace steps {

// Whether a full-screen ad (or form) of the sandbox network is on screen.
bool AdUp();
// Waits until the active scene has this name.
engine::Routine WaitForScene(Autopilot& pilot, std::string scene, float timeout = 60);
// Waits until a button of this name can be pressed, then taps it.
engine::Routine Press(Autopilot& pilot, std::string button, float timeout = 30);
// Taps the button, again while a tap did not click it, then waits until the active scene has
// this name.
engine::Routine PressForScene(Autopilot& pilot, std::string button, std::string scene, float timeout = 60);
// Waits until `done` holds.
engine::Routine WaitFor(Autopilot& pilot, std::string what, std::function<bool()> done, float timeout);
// Waits while a full-screen ad is up.
engine::Routine WaitForAdToClose(Autopilot& pilot, float timeout = 60);
// The player switches to another window for `seconds` of real time and comes back.
engine::Routine Background(Autopilot& pilot, float seconds);
// From wherever the game starts to the level selection: start-up card, menu, showroom (select).
engine::Routine MenuToLevelSelection(Autopilot& pilot);
// From the start to career level 1 under way: the level selection, the level's tap, its
// mission card's START.
engine::Routine StartCareerLevelOne(Autopilot& pilot);

}  // namespace steps
}  // namespace app

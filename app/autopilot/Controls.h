#pragma once
#include <string>

namespace engine {
class Button;
}

namespace app {

// What the autopilot does with the screen, the way a player's fingers would.
class Controls {
public:
    // An active, interactable button with this object name in the loaded scenes (the topmost
    // reachable one when several share the name), or null.
    static engine::Button* FindButton(const std::string& name);
    // Whether a finger can reach an interactable button of this name.
    static bool IsReachable(const std::string& name);
    // Taps the button's centre through the pointer input; false when no such button is reachable.
    static bool Press(const std::string& name);
    static bool Press(engine::Button& button);
};

}  // namespace app

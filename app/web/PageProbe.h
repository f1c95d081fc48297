#pragma once
#include <string>

namespace app {

// What the page's tests read of a running game (the page's ?probe): the scene, the clocks,
// a full-screen ad and its close button, the player's vehicle and the laid-out rectangles of the controls
// (held or not) a tap reaches and of the texts on screen. One JSON object; rectangles in drawable pixels from
// the top-left corner, as the page's canvas counts them.
class PageProbe {
public:
    static std::string Json();
};

}  // namespace app

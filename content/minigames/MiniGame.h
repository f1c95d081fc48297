#pragma once
#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"

namespace engine {
class Text;
}

// Shared part of the mini-game screens that the ads controller opens on top of a scene while
// the game clock is stopped: they run on real time, pay their prize into "Cash", and closing
// one restores the time scale and unloads its scene.
class MiniGame : public engine::Behaviour {
public:
    engine::Ref<engine::Text> message;  // the result line

    // Bound to the close button.
    void Close();

protected:
    static void Award(int cash);
    void Say(const std::string& text);
};

#pragma once
#include <cstdint>

union SDL_Event;

namespace render {

class Window;

// Drains SDL's event queue once per frame: window events (close quits, focus and minimising
// pause and resume the application, F11 toggles fullscreen), keyboard, mouse and touch into
// the engine's input state.
class InputPump {
public:
    explicit InputPump(Window& window) : window_(window) {}

    void Poll();
    void Handle(const SDL_Event& e);

private:
    void HandleWindowEvent(const SDL_Event& e);

    Window& window_;
    bool focused_ = true;
    bool minimized_ = false;
};

}  // namespace render

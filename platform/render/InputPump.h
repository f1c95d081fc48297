#pragma once
#include <cstdint>
#include <functional>

#include "platform/engine/Vector2.h"

union SDL_Event;

namespace render {

class Window;

// Drains SDL's event queue once per frame: window events (close quits, focus and minimising
// pause and resume the application, F11 toggles fullscreen), keyboard, mouse and touch into
// the engine's input state.
class InputPump {
public:
    // Sees every press first (framebuffer pixels, y up); returning true keeps the press, and
    // the pointer's moves and release, from the game (ad overlays on top of the UI).
    using PressFilter = std::function<bool(engine::Vector2 pixel)>;

    explicit InputPump(Window& window) : window_(window) {}

    void SetPressFilter(PressFilter filter) { pressFilter_ = std::move(filter); }
    void Poll();
    void Handle(const SDL_Event& e);

    // Window coordinates (origin top left, y down, window units) to framebuffer pixels, y up.
    engine::Vector2 ToPixels(float windowX, float windowY) const;

private:
    void HandleWindowEvent(const SDL_Event& e);
    bool FilterPress(engine::Vector2 pixel);

    Window& window_;
    bool focused_ = true;
    bool minimized_ = false;
    PressFilter pressFilter_;
    bool mouseCaptured_ = false;  // the current mouse press went to the filter
};

}  // namespace render

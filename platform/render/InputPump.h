#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <set>

#include "platform/engine/Vector2.h"
#include "platform/engine/input/KeyCode.h"

union SDL_Event;

namespace render {

class Window;

// Drains SDL's event queue once per frame: window events (closing quits, losing focus or
// minimising pauses the application and regaining resumes it, F11 toggles fullscreen), the
// keyboard, the mouse (the left button is the UI's pointer) and real touches into the
// engine's input state. Positions become framebuffer pixels with the origin bottom left.
class InputPump {
public:
    // Sees every press first; returning true keeps that press, and the pointer's moves and
    // release, from the game (ad overlays on top of the UI).
    using PressFilter = std::function<bool(engine::Vector2 pixel)>;
    // A surface that covers the game and takes all of its input while it is up (a full-screen
    // ad or consent form): keys go to `key` instead of the game, presses to the press filter,
    // and whatever the game held when it came up is let go.
    struct Modal {
        std::function<bool()> up;
        std::function<void(engine::KeyCode key)> key;
    };

    explicit InputPump(Window& window) : window_(window) {}

    void SetPressFilter(PressFilter filter) { pressFilter_ = std::move(filter); }
    void SetModal(Modal modal) { modal_ = std::move(modal); }
    void Poll();
    void Handle(const SDL_Event& e);

    // Window coordinates (origin top left, y down, window units) to framebuffer pixels, y up.
    engine::Vector2 ToPixels(float windowX, float windowY) const;

private:
    void HandleWindowEvent(const SDL_Event& e);
    void HandleKey(const SDL_Event& e, bool down);
    void HandleMouseButton(const SDL_Event& e, bool down);
    void HandleFinger(const SDL_Event& e);
    bool FilterPress(engine::Vector2 pixel);
    bool ModalUp();
    void ReleaseGame();
    void SetFocus(bool focused, bool minimized);

    Window& window_;
    bool focused_ = true;
    bool minimized_ = false;
    PressFilter pressFilter_;
    Modal modal_;
    bool modalUp_ = false;
    bool mouseCaptured_ = false;      // the current left press went to the filter
    std::map<int64_t, int> fingers_;  // SDL finger id -> engine finger id
    std::set<int> capturedFingers_;   // engine finger ids whose press went to the filter
};

}  // namespace render

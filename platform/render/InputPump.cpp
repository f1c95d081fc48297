/*
 * Turns queued SDL events into engine input state, in framebuffer pixels with y up, and into calls
 * that quit or pause the application. Each event first meets a check for a covering modal surface:
 * while one is up, keys and presses go to its callbacks and the game gets no input, though quit
 * and window events still pass. Otherwise left presses and new touches are offered to the press
 * filter, and a press it takes is remembered so that its release stays from the game too. A modal
 * coming up, or focus being lost, clears all held input and those records.
 */
#include "platform/render/InputPump.h"

#include <SDL.h>

#include "platform/engine/Application.h"
#include "platform/engine/input/Input.h"
#include "platform/render/Window.h"

namespace render {

namespace {
using engine::KeyCode;

// The letter, digit and F-key ranges are mapped by offset, so KeyCode must keep A to Z, Alpha0 to
// Alpha9 and F1 to F12 consecutive and in SDL's order. For example, SDLK_d is 3 past SDLK_a and
// becomes KeyCode::A + 3. Keys without a mapping give None, which callers drop.
KeyCode KeyOf(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
    switch (k) {
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return KeyCode::Return;
        case SDLK_ESCAPE:
            return KeyCode::Escape;
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_DELETE:
            return KeyCode::Delete;
        case SDLK_LSHIFT:
            return KeyCode::LeftShift;
        case SDLK_RSHIFT:
            return KeyCode::RightShift;
        case SDLK_LCTRL:
            return KeyCode::LeftControl;
        case SDLK_RCTRL:
            return KeyCode::RightControl;
        case SDLK_LALT:
            return KeyCode::LeftAlt;
        case SDLK_RALT:
            return KeyCode::RightAlt;
        case SDLK_UP:
            return KeyCode::UpArrow;
        case SDLK_DOWN:
            return KeyCode::DownArrow;
        case SDLK_LEFT:
            return KeyCode::LeftArrow;
        case SDLK_RIGHT:
            return KeyCode::RightArrow;
        default:
            return KeyCode::None;
    }
}

// SDL's buttons to the engine's 0 left, 1 right, 2 middle.
int ButtonOf(uint8_t b) {
    switch (b) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        // Extra buttons, such as the side ones, give -1 and HandleMouseButton ignores them.
        default:
            return -1;
    }
}
}  // namespace

void InputPump::Poll() {
    // Checked before the queue, so that a modal that has just come up releases the game's input
    // even in a frame without events.
    ModalUp();
    SDL_Event e;
    while (SDL_PollEvent(&e)) Handle(e);
}

// Asks the modal for its state and acts on the change from down to up: ReleaseGame runs once per
// appearance, not on each call. With no callback set the answer is false, since calling an empty
// std::function would throw.
bool InputPump::ModalUp() {
    const bool up = modal_.up && modal_.up();
    if (up && !modalUp_) ReleaseGame();
    modalUp_ = up;
    return up;
}

// Forgetting the finger ids also cuts off touches still in progress: HandleFinger finds no entry
// for their later moves and release, and drops them until the finger touches anew.
void InputPump::ReleaseGame() {
    engine::Input::ReleaseAll();
    mouseCaptured_ = false;
    fingers_.clear();
    capturedFingers_.clear();
}

void InputPump::Handle(const SDL_Event& e) {
    // Under a modal surface only the window's own events and presses on the surface count.
    if (ModalUp()) {
        switch (e.type) {
            case SDL_KEYDOWN:
                if (e.key.repeat) return;
                if (e.key.keysym.sym == SDLK_F11) window_.ToggleFullscreen();
                if (KeyCode key = KeyOf(e.key.keysym.sym); key != KeyCode::None && modal_.key)
                    modal_.key(key);
                return;
            case SDL_KEYUP:
            case SDL_MOUSEMOTION:
            case SDL_FINGERMOTION:
                return;
            case SDL_MOUSEBUTTONDOWN:
                // The filter's answer is not needed here, because the game gets nothing from this
                // press either way.
                if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                    FilterPress(ToPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
                return;
            case SDL_MOUSEBUTTONUP:
                mouseCaptured_ = false;
                return;
            case SDL_FINGERDOWN:
                FilterPress(
                    {e.tfinger.x * window_.drawableWidth(), (1.0f - e.tfinger.y) * window_.drawableHeight()});
                return;
            case SDL_FINGERUP:
                fingers_.erase(e.tfinger.fingerId);
                return;
            // Leaves only this inner switch, so quit and window events go on to the ordinary
            // handling below.
            default:
                break;
        }
    }
    switch (e.type) {
        case SDL_QUIT:
            engine::Application::Quit();
            break;
        case SDL_WINDOWEVENT:
            HandleWindowEvent(e);
            break;
        case SDL_KEYDOWN:
            HandleKey(e, true);
            break;
        case SDL_KEYUP:
            HandleKey(e, false);
            break;
        case SDL_MOUSEMOTION:
            // Touches arrive as fingers; SDL's mouse copies of them would press twice.
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            engine::Input::FeedMousePosition(
                ToPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            break;
        case SDL_MOUSEBUTTONDOWN:
            HandleMouseButton(e, true);
            break;
        case SDL_MOUSEBUTTONUP:
            HandleMouseButton(e, false);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            HandleFinger(e);
            break;
        default:
            break;
    }
}

void InputPump::HandleKey(const SDL_Event& e, bool down) {
    if (e.key.repeat) return;  // held keys stay held; the OS's repeats are not new presses
    // F11 toggles on the press alone, and is still fed to the game as a key like the others.
    if (down && e.key.keysym.sym == SDLK_F11) window_.ToggleFullscreen();
    KeyCode key = KeyOf(e.key.keysym.sym);
    if (key != KeyCode::None) engine::Input::FeedKey(key, down);
}

void InputPump::HandleMouseButton(const SDL_Event& e, bool down) {
    if (e.button.which == SDL_TOUCH_MOUSEID) return;
    int button = ButtonOf(e.button.button);
    if (button < 0) return;
    engine::Vector2 at = ToPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
    if (button == 0) {
        if (down) {
            // A captured press returns before feeding even its position. The flag then swallows
            // the matching release, so the game never sees a button go up that it did not see go
            // down.
            mouseCaptured_ = FilterPress(at);
            if (mouseCaptured_) return;
        } else if (mouseCaptured_) {
            mouseCaptured_ = false;
            return;
        }
    }
    // Position goes first, so that the button change is registered where it happened.
    engine::Input::FeedMousePosition(at);
    engine::Input::FeedMouseButton(button, down);
}

// Gives each SDL finger a small engine id, converts its position and feeds the touch unless the
// filter took its press. The capture is decided once, at the press, and holds until the finger
// lifts.
void InputPump::HandleFinger(const SDL_Event& e) {
    // Fingers are numbered from 0 in the order they touch, reusing freed numbers.
    int id;
    auto it = fingers_.find(e.tfinger.fingerId);
    if (it != fingers_.end()) {
        id = it->second;
    } else {
        if (e.type != SDL_FINGERDOWN) return;  // a finger that went down before we looked
        auto inUse = [&](int n) {
            for (auto& [sdl, engineId] : fingers_)
                if (engineId == n) return true;
            return false;
        };
        // Takes the lowest free number: with 0 and 1 down, lifting 0 makes the next finger 0
        // again, while the other stays 1.
        id = 0;
        while (inUse(id)) ++id;
        fingers_[e.tfinger.fingerId] = id;
    }
    // SDL gives finger positions as fractions of the window with y down. On a 1000 x 2000
    // framebuffer, (0.25, 0.1) becomes (250, 1800).
    engine::Vector2 at{e.tfinger.x * window_.drawableWidth(),
                       (1.0f - e.tfinger.y) * window_.drawableHeight()};
    engine::TouchPhase phase = e.type == SDL_FINGERDOWN ? engine::TouchPhase::Began
                               : e.type == SDL_FINGERUP ? engine::TouchPhase::Ended
                                                        : engine::TouchPhase::Moved;
    // The number is freed here, but the local `id` still serves the capture check and the final
    // Ended touch.
    if (phase == engine::TouchPhase::Ended) fingers_.erase(e.tfinger.fingerId);
    if (phase == engine::TouchPhase::Began && FilterPress(at)) capturedFingers_.insert(id);
    if (capturedFingers_.count(id)) {
        // Must be dropped with the finger, or the next touch to reuse this number would be kept
        // from the game as well.
        if (phase == engine::TouchPhase::Ended) capturedFingers_.erase(id);
        return;
    }
    engine::Input::FeedTouch(id, phase, at);
}

engine::Vector2 InputPump::ToPixels(float windowX, float windowY) const {
    float scale = window_.pixelScale();
    // With a pixel scale of 2 and a drawable height of 1200, window point (50, 100) becomes (100,
    // 1000).
    return {windowX * scale, window_.drawableHeight() - windowY * scale};
}

bool InputPump::FilterPress(engine::Vector2 pixel) {
    return pressFilter_ && pressFilter_(pixel);
}

void InputPump::HandleWindowEvent(const SDL_Event& e) {
    switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            engine::Application::Quit();
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            SetFocus(false, minimized_);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            SetFocus(true, minimized_);
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            // Minimising and focus arrive as separate events, so each one passes the other's last
            // known state along unchanged.
            SetFocus(focused_, true);
            break;
        case SDL_WINDOWEVENT_RESTORED:
            SetFocus(focused_, false);
            break;
        default:
            break;
    }
}

// Runs the application only while the window is both focused and not minimised; regaining focus
// while still marked minimised keeps it paused until the restore event. The old `focused_` must be
// compared before it is overwritten, so that input is released once, on the loss itself.
void InputPump::SetFocus(bool focused, bool minimized) {
    if (!focused && focused_) {
        // Keys released while another window has the keyboard would otherwise stay held.
        ReleaseGame();
    }
    focused_ = focused;
    minimized_ = minimized;
    engine::Application::SetPaused(!focused_ || minimized_);
}

}  // namespace render

#include "platform/render/InputPump.h"

#include <SDL.h>

#include "platform/engine/Application.h"
#include "platform/render/Window.h"

namespace render {

void InputPump::Poll() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) Handle(e);
}

void InputPump::Handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
            engine::Application::Quit();
            break;
        case SDL_WINDOWEVENT:
            HandleWindowEvent(e);
            break;
        case SDL_KEYDOWN:
            if (e.key.keysym.sym == SDLK_F11 && !e.key.repeat) window_.ToggleFullscreen();
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            mouseCaptured_ =
                FilterPress(ToPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            mouseCaptured_ = false;
            break;
        default:
            break;
    }
}

engine::Vector2 InputPump::ToPixels(float windowX, float windowY) const {
    float scale = window_.pixelScale();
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
            focused_ = false;
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            focused_ = true;
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            minimized_ = true;
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
            minimized_ = false;
            break;
        default:
            return;
    }
    engine::Application::SetPaused(!focused_ || minimized_);
}

}  // namespace render

// What the desktop and the browser windows share: both are SDL windows with a GL context, so
// their sizes, swap and state read the same. Each variant's Window.cpp makes the window and
// answers what differs (the context, fullscreen, the display's DPI and rate).
#include <SDL.h>

#include "platform/render/Window.h"

namespace render {

void Window::Swap() {
    SDL_GL_SwapWindow(window_);
}

int Window::drawableWidth() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return w;
}

int Window::drawableHeight() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return h;
}

float Window::pixelScale() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return w > 0 ? static_cast<float>(drawableWidth()) / w : 1.0f;
}

const char* Window::videoDriver() const {
    const char* d = SDL_GetCurrentVideoDriver();
    return d ? d : "?";
}

bool Window::minimized() const {
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED) != 0;
}

}  // namespace render

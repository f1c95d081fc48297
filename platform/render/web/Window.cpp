// The browser build's window: SDL's Emscripten backend on the page's canvas, with a WebGL2
// (OpenGL ES 3.0) context. The page sizes the canvas to the browser window in CSS pixels; SDL
// follows it and scales the drawable by devicePixelRatio.
#include "platform/render/Window.h"

#include <SDL.h>
#include <emscripten/html5.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/render/Gl.h"

// The page's side (web/library/page-bridge.js).
extern "C" int rickshaw_page_gpu_name(char* buffer, int size);

namespace render {

namespace {
[[noreturn]] void Fail(const std::string& what) {
    throw std::runtime_error(what + ": " + SDL_GetError());
}

}  // namespace

Window::Window(const Config& config) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) Fail("cannot initialise SDL video");
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (config.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               config.width, config.height, flags);
    if (!window_) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        Fail("cannot create the window");
    }
    fullscreen_ = config.fullscreen;
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        Fail("cannot create a WebGL2 context");
    }
    SDL_GL_MakeCurrent(window_, context_);
    if (const char* missing = LoadGlFunctions(SDL_GL_GetProcAddress); *missing) {
        SDL_GL_DeleteContext(context_);
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw std::runtime_error(std::string("OpenGL function missing: ") + missing);
    }
    // The browser presents each animation frame: the page's frame loop is its vsync.
    vsync_ = true;
    // WebGL names itself as the renderer; the device behind it, which picks the default
    // quality as on the desktop, is behind the debug extension where the browser offers it.
    char gpu[256] = {};
    if (rickshaw_page_gpu_name(gpu, sizeof gpu) > 0) {
        glRenderer_ = gpu;
    } else if (const GLubyte* r = glGetString(GL_RENDERER)) {
        glRenderer_ = reinterpret_cast<const char*>(r);
    }
}

Window::~Window() {
    SDL_GL_DeleteContext(context_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void Window::ToggleFullscreen() {
    // The canvas already fills the page; fullscreen is the browser's, asked for by the page.
    fullscreen_ = !fullscreen_;
    if (fullscreen_)
        emscripten_request_fullscreen("#canvas", EM_FALSE);
    else
        emscripten_exit_fullscreen();
}

float Window::dpi() const {
    return 96.0f * static_cast<float>(emscripten_get_device_pixel_ratio());  // CSS pixels are 1/96 inch
}

int Window::refreshRate() const {
    return 60;  // a page is not told the display's rate
}

}  // namespace render

#pragma once
#include <string>

struct SDL_Window;

namespace render {

// The game window with its OpenGL 3.3 core context. Creating one initialises SDL's video
// subsystem and loads the GL entry points; failures throw std::runtime_error.
class Window {
public:
    struct Config {
        std::string title = "Rickshaw";
        int width = 1280;
        int height = 720;
        // The smallest window the game's 1920 x 1080 layouts still read at (half size).
        int minWidth = 960;
        int minHeight = 540;
        bool vsync = true;
        bool fullscreen = false;
    };

    explicit Window(const Config& config);
    Window() : Window(Config{}) {}
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Fullscreen at the desktop's resolution, or back to the windowed size.
    void ToggleFullscreen();
    bool fullscreen() const { return fullscreen_; }
    void Swap();

    // Size of the GL framebuffer in pixels; differs from the window size on high-DPI screens.
    int drawableWidth() const;
    int drawableHeight() const;
    // Window units (mouse coordinates) to pixels.
    float pixelScale() const;
    float dpi() const;
    bool vsyncActive() const { return vsync_; }
    // The display's refresh rate in Hz; 60 when it does not say.
    int refreshRate() const;
    const char* videoDriver() const;
    bool minimized() const;
    SDL_Window* handle() const { return window_; }
    const std::string& glRenderer() const { return glRenderer_; }

private:
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool fullscreen_ = false;
    bool vsync_ = false;
    std::string glRenderer_;
};

}  // namespace render

#pragma once
#include <memory>

namespace render {

class AdOverlayLayer;
class AudioDevice;
class CanvasLayer;
class GuiLayer;
class InputPump;
class Renderer;
class ToastLayer;
class VibrationFlash;
class Window;

// Everything the window adds to a world: the renderer with its 2D layers in drawing order, the
// input pump (ad overlays see presses before the game), the screen's size and density, and
// the sound output. One per window; attached to the world that is running, detached before
// that world goes away.
class FrontEnd {
public:
    explicit FrontEnd(Window& window, bool sound = true);
    ~FrontEnd();
    FrontEnd(const FrontEnd&) = delete;
    FrontEnd& operator=(const FrontEnd&) = delete;

    // Hooks the renderer into the current world's frame and the mixer into the sound output.
    void Attach();
    void Detach();
    // Once per frame, before the world's frame: input, and the screen size when it changed.
    void PumpEvents();

    Window& window() { return window_; }
    Renderer& renderer() { return *renderer_; }
    InputPump& input() { return *input_; }
    AudioDevice* audio() { return audio_.get(); }
    // The screen's dots per inch the game is told instead of the display's (0: the display's),
    // so that a desktop window shows a phone's densities.
    void OverrideDpi(float dpi) { dpiOverride_ = dpi; }

private:
    Window& window_;
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<InputPump> input_;
    std::unique_ptr<AudioDevice> audio_;
    std::unique_ptr<CanvasLayer> canvases_;
    std::unique_ptr<GuiLayer> gui_;
    std::unique_ptr<ToastLayer> toast_;
    std::unique_ptr<VibrationFlash> vibration_;
    std::unique_ptr<AdOverlayLayer> ads_;
    bool attached_ = false;
    float dpiOverride_ = 0;

    void SyncScreen();
};

}  // namespace render

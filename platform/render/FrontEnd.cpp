#include "platform/render/FrontEnd.h"

#include <vector>

#include "platform/engine/InstallSystem.h"
#include "platform/engine/api/CurrentWorld.h"
#include "platform/engine/audio/AudioSystem.h"
#include "platform/engine/ui/Screen.h"
#include "platform/render/AdOverlayLayer.h"
#include "platform/render/AudioDevice.h"
#include "platform/render/CanvasLayer.h"
#include "platform/render/GuiLayer.h"
#include "platform/render/InputPump.h"
#include "platform/render/RenderHook.h"
#include "platform/render/Renderer.h"
#include "platform/render/ToastLayer.h"
#include "platform/render/VibrationFlash.h"
#include "platform/render/Window.h"

namespace render {

FrontEnd::FrontEnd(Window& window, bool sound)
    : window_(window),
      renderer_(std::make_unique<Renderer>(window)),
      input_(std::make_unique<InputPump>(window)),
      canvases_(std::make_unique<CanvasLayer>()),
      gui_(std::make_unique<GuiLayer>()),
      toast_(std::make_unique<ToastLayer>()),
      vibration_(std::make_unique<VibrationFlash>()),
      ads_(std::make_unique<AdOverlayLayer>()) {
    if (sound) audio_ = std::make_unique<AudioDevice>();
    // Drawing order: the game's canvases, its immediate-mode GUI, the toast, the vibration
    // glow, and the ad network's surfaces over everything.
    renderer_->AddLayer([this](Painter& p) { canvases_->Draw(p); });
    renderer_->AddLayer([this](Painter& p) { gui_->Draw(p); });
    renderer_->AddLayer([this](Painter& p) { toast_->Draw(p); });
    renderer_->AddLayer([this](Painter& p) { vibration_->Draw(p); });
    renderer_->AddLayer([this](Painter& p) { ads_->Draw(p); });
    input_->SetModal({&AdOverlayLayer::FullScreenUp, &AdOverlayLayer::Key});
    input_->SetPressFilter([this](engine::Vector2 pixel) {
        return ads_->Press(pixel, window_.drawableWidth(), window_.drawableHeight());
    });
}

FrontEnd::~FrontEnd() {
    Detach();
}

void FrontEnd::Attach() {
    if (!engine::CurrentWorld::Exists()) return;
    engine::World& world = engine::CurrentWorld::Get();
    // The window outlives the worlds it draws (a test attaches one window to each test's world),
    // so it installs its hook into each world as it attaches, after every other system: drawing
    // comes last in the frame.
    RenderHook* hook = engine::CurrentWorld::FindSystem<RenderHook>();
    if (!hook) hook = &engine::InstallSystem<RenderHook>(world);
    hook->Attach(renderer_.get());
    SyncScreen();
    if (audio_ && audio_->open()) {
        // Resolved here, on the main loop: the callback runs on the audio thread and must not
        // look anything up in the world.
        engine::AudioSystem* mixer = &engine::CurrentWorld::System<engine::AudioSystem>();
        mixer->SetDeviceAttached(true);
        audio_->SetMixer(
            [mixer, stereo = std::vector<float>()](float* out, int frames, int channels, int rate) mutable {
                if (channels == 2) {
                    mixer->Mix(out, frames, rate);
                    return;
                }
                stereo.resize(static_cast<size_t>(frames) * 2);
                mixer->Mix(stereo.data(), frames, rate);
                for (int f = 0; f < frames; ++f) {
                    float l = stereo[f * 2], r = stereo[f * 2 + 1];
                    for (int c = 0; c < channels; ++c)
                        out[f * channels + c] = channels == 1 ? (l + r) * 0.5f : (c % 2 == 0 ? l : r);
                }
            });
    }
    attached_ = true;
}

void FrontEnd::Detach() {
    if (!attached_) return;
    attached_ = false;
    // After this returns the audio thread is out of the mixer and will not enter it again.
    if (audio_) audio_->SetMixer({});
    if (!engine::CurrentWorld::Exists()) return;
    if (auto* mixer = engine::CurrentWorld::FindSystem<engine::AudioSystem>())
        mixer->SetDeviceAttached(false);
    if (auto* hook = engine::CurrentWorld::FindSystem<RenderHook>()) hook->Attach(nullptr);
}

void FrontEnd::PumpEvents() {
    input_->Poll();
    SyncScreen();
}

void FrontEnd::SyncScreen() {
    const int w = window_.drawableWidth(), h = window_.drawableHeight();
    if (w <= 0 || h <= 0) return;  // minimised on some desktops
    if (engine::Screen::width() != w || engine::Screen::height() != h) engine::Screen::SetResolution(w, h);
    const float dpi = dpiOverride_ > 0 ? dpiOverride_ : window_.dpi();
    if (engine::Screen::dpi() != dpi) engine::Screen::SetDpi(dpi);
    if (engine::Screen::fullScreen() != window_.fullscreen())
        engine::Screen::SetFullScreen(window_.fullscreen());
}

}  // namespace render

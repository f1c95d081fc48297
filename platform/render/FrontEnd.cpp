#include "platform/render/FrontEnd.h"

#include "platform/engine/World.h"
#include "platform/render/AdOverlayLayer.h"
#include "platform/render/AudioDevice.h"
#include "platform/render/InputPump.h"
#include "platform/render/RenderHook.h"
#include "platform/render/Renderer.h"
#include "platform/render/ToastLayer.h"
#include "platform/render/Window.h"

namespace render {

FrontEnd::FrontEnd(Window& window, bool sound)
    : window_(window),
      renderer_(std::make_unique<Renderer>(window)),
      input_(std::make_unique<InputPump>(window)),
      toast_(std::make_unique<ToastLayer>()),
      ads_(std::make_unique<AdOverlayLayer>()) {
    if (sound) audio_ = std::make_unique<AudioDevice>();
    // Drawing order: the game's canvases and GUI, then the toast, then ads over everything.
    renderer_->AddLayer([this](Painter& p) { toast_->Draw(p); });
    renderer_->AddLayer([this](Painter& p) { ads_->Draw(p); });
    input_->SetPressFilter([this](engine::Vector2 pixel) {
        return ads_->Press(pixel, window_.drawableWidth(), window_.drawableHeight());
    });
}

FrontEnd::~FrontEnd() {
    Detach();
}

void FrontEnd::Attach() {
    if (!engine::World::Exists()) return;
    engine::World::Get().GetSystem<RenderHook>().Attach(renderer_.get());
    attached_ = true;
}

void FrontEnd::Detach() {
    if (!attached_) return;
    attached_ = false;
    if (audio_) audio_->SetMixer({});
    if (engine::World::Exists()) engine::World::Get().GetSystem<RenderHook>().Attach(nullptr);
}

void FrontEnd::PumpEvents() {
    input_->Poll();
}

}  // namespace render

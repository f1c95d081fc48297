#include "platform/render/Renderer.h"

#include "platform/engine/World.h"
#include "platform/render/Font.h"
#include "platform/render/FontSet.h"
#include "platform/render/Gl.h"
#include "platform/render/MinimapView.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/SpriteBatch.h"
#include "platform/render/TextureCache.h"
#include "platform/render/Window.h"

namespace render {

Renderer::Renderer(Window& window)
    : window_(window),
      textures_(std::make_unique<TextureCache>()),
      fonts_(std::make_unique<FontSet>()),
      scene_(std::make_unique<SceneRenderer>(
          [this](const DrawBatch& b) { return textures_->Get(b.textureOwner, TextureCache::Use::Mesh); })),
      batch_(std::make_unique<SpriteBatch>()),
      minimap_(std::make_unique<MinimapView>()) {}

Renderer::~Renderer() = default;

Font& Renderer::font() {
    return fonts_->regular();
}

void Renderer::DrawFrame() {
    const int w = window_.drawableWidth(), h = window_.drawableHeight();
    if (w <= 0 || h <= 0) return;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    drawList_.Collect(engine::World::Get());
    stats_ = {};
    stats_.instances = drawList_.instanceCount();
    if (drawList_.hasCamera) {
        auto view = SceneRenderer::CameraView(drawList_.camera, static_cast<float>(w) / h);
        scene_->Draw(drawList_, view, 0, 0, w, h, true);
        stats_.sceneDrawCalls = scene_->drawCalls();
        minimap_->DrawScene(*scene_, drawList_, w, h);
    } else {
        // No camera draws: an empty screen, as in an engine with no camera in the scene.
        glViewport(0, 0, w, h);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    batch_->Begin(w, h, textures_->white());
    Painter painter{*batch_, fonts_->regular(), *fonts_, *textures_, w, h};
    if (drawList_.hasCamera) minimap_->DrawOverlay(painter);
    for (auto& layer : layers_) layer(painter);
    batch_->End();
    stats_.uiDrawCalls = batch_->drawCalls();
    textures_->EndFrame();
}

}  // namespace render

/*
 * Runs one frame from the world's objects to the window. The draw list is collected first, the
 * scene goes through the camera either straight to the window or by way of a smaller or smoothed
 * offscreen target, and the minimap and the 2D layers follow, the layers in one sprite batch. The
 * quality profile is read anew in each frame, so changed settings take effect at the next one.
 */
#include "platform/render/Renderer.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/QualitySettings.h"
#include "platform/engine/api/CurrentWorld.h"
#include "platform/render/Font.h"
#include "platform/render/FontSet.h"
#include "platform/render/Gl.h"
#include "platform/render/MinimapView.h"
#include "platform/render/RenderTarget.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/SpriteBatch.h"
#include "platform/render/TextureCache.h"
#include "platform/render/Window.h"

namespace render {

// The scene asks for textures through this lambda while drawing, so textures_ must outlive scene_;
// members are destroyed in reverse order of declaration, which sees to that.
Renderer::Renderer(Window& window)
    : window_(window),
      textures_(std::make_unique<TextureCache>()),
      fonts_(std::make_unique<FontSet>()),
      scene_(std::make_unique<SceneRenderer>(
          [this](const DrawBatch& b) { return textures_->Get(b.textureOwner, TextureCache::Use::Mesh); })),
      batch_(std::make_unique<SpriteBatch>()),
      minimap_(std::make_unique<MinimapView>()),
      scaled_(std::make_unique<RenderTarget>()) {}

Renderer::~Renderer() = default;

void Renderer::DrawFrame() {
    const int w = window_.drawableWidth(), h = window_.drawableHeight();
    // With no area to draw on, the frame counter, the list and the statistics stay as they were.
    if (w <= 0 || h <= 0) return;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    drawList_.Collect(engine::CurrentWorld::Objects());
    stats_ = {};
    stats_.instances = drawList_.instanceCount();
    const engine::QualityProfile& quality = engine::QualitySettings::profile();
    ++frame_;
    if (drawList_.hasCamera) {
        auto view =
            SceneRenderer::CameraView(drawList_.camera, static_cast<float>(w) / h, quality.drawDistance);
        view.shadows = quality.shadows;
        view.perPixel = quality.perPixelLighting;
        view.sky = quality.skyGradient;
        view.blobShadows = quality.blobShadows;
        // With an interval of 3 the shadows refresh at frames 3, 6 and 9; max keeps an interval of
        // 0 from dividing by zero.
        view.refreshShadows = frame_ % std::max(1, quality.shadowInterval) == 0;
        // Has to precede Bind below: a new shadow map size leaves framebuffer 0 bound.
        scene_->SetShadowQuality(quality.shadowMapSize, quality.shadowDistance);
        // 1280 at a scale of 0.75 gives 960; a scale above 1 is held to the window's size and one
        // near 0 to a single pixel.
        const int sw = std::clamp(static_cast<int>(std::lround(w * quality.resolutionScale)), 1, w);
        const int sh = std::clamp(static_cast<int>(std::lround(h * quality.resolutionScale)), 1, h);
        // Fewer pixels in the 3D pass for a fill-bound GPU, or FXAA on the way to the window;
        // the copy is one textured quad, which a screen of menus with nothing in 3D is better
        // off without.
        const bool offscreen = (sw < w || sh < h || quality.antialias) && stats_.instances > 0;
        const bool scaled = offscreen && scaled_->Resize(sw, sh);
        if (scaled) {
            scaled_->Bind();
            scene_->Draw(drawList_, view, 0, 0, sw, sh, true);
            scaled_->CopyTo(0, 0, 0, w, h,
                            quality.antialias ? RenderTarget::Filter::Fxaa : RenderTarget::Filter::Copy);
        } else {
            scene_->Draw(drawList_, view, 0, 0, w, h, true);
        }
        stats_.antialiased = scaled && quality.antialias;
        stats_.sceneWidth = scaled ? sw : w;
        stats_.sceneHeight = scaled ? sh : h;
        // Read before the minimap gets the scene renderer, as a further Draw restarts the count.
        stats_.sceneDrawCalls = scene_->drawCalls();
        minimap_->DrawScene(*scene_, drawList_, w, h, frame_ % std::max(1, quality.minimapInterval) == 0);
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

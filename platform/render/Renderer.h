#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/DrawList.h"
#include "platform/render/Painter.h"

namespace render {

class Font;
class FontSet;
class MinimapView;
class RenderTarget;
class SceneRenderer;
class SpriteBatch;
class TextureCache;
class Window;

// Draws one frame of the world into the window: the 3D scene through the drawing camera, the
// minimap in its corner, then the 2D layers (canvases, immediate-mode GUI, toast, ad
// overlays) in order.
class Renderer {
public:
    // A 2D layer drawn after the scene, in the order added.
    using Layer = std::function<void(Painter&)>;

    explicit Renderer(Window& window);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    void DrawFrame();
    void AddLayer(Layer layer) { layers_.push_back(std::move(layer)); }
    void ClearLayers() { layers_.clear(); }

    Window& window() { return window_; }
    FontSet& fonts() { return *fonts_; }
    TextureCache& textures() { return *textures_; }
    SceneRenderer& scene() { return *scene_; }
    MinimapView& minimap() { return *minimap_; }
    const DrawList& drawList() const { return drawList_; }

    struct Stats {
        int sceneWidth = 0, sceneHeight = 0;  // of the 3D pass, after the resolution scale
        size_t instances = 0;
        int sceneDrawCalls = 0;
        int uiDrawCalls = 0;
        bool antialiased = false;  // the 3D pass went through FXAA
    };
    const Stats& stats() const { return stats_; }

private:
    Window& window_;
    std::unique_ptr<TextureCache> textures_;
    std::unique_ptr<FontSet> fonts_;
    std::unique_ptr<SceneRenderer> scene_;
    std::unique_ptr<SpriteBatch> batch_;
    std::unique_ptr<MinimapView> minimap_;
    std::unique_ptr<RenderTarget> scaled_;  // the 3D pass below full resolution
    int64_t frame_ = 0;
    DrawList drawList_;
    std::vector<Layer> layers_;
    Stats stats_;
};

}  // namespace render

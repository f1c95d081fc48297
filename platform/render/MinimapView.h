#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "platform/engine/Color.h"
#include "platform/engine/Rect.h"
#include "platform/engine/Vector3.h"
#include "platform/render/RenderTarget.h"

namespace render {

class DrawList;
class SceneRenderer;
struct Painter;

// What the minimap follows: a point on the ground and the way it faces, and where on screen
// the map goes.
struct MinimapTarget {
    engine::Vector3 position;
    engine::Vector3 forward = engine::Vector3::forward();
    float radius = 45.0f;          // metres shown from the centre to the edge
    bool rotateWithTarget = true;  // the heading points up; else north (+z) does
    // Fractions of the screen, origin top left (as the minimap package gives it).
    engine::Rect screenRect{0.78f, 0.03f, 0.2f, 0.2f * 16.0f / 9.0f};
    std::vector<engine::Vector3> route;  // world points drawn as a line over the map
    engine::Color routeColor{0.2f, 0.85f, 1.0f, 1.0f};
};

// A top-down view of the scene around the minimap's target, turned so that the target's
// heading points up (when asked), with a frame and a marker for the target. By default it
// follows the scene's minimap::Minimap. The map is drawn into a target of its own and copied
// to the screen every frame, but redrawn only when asked (at the quality's update rate) or
// when it first appears or changes size.
class MinimapView {
public:
    using Source = std::function<std::optional<MinimapTarget>()>;

    MinimapView();
    void SetSource(Source source) { source_ = std::move(source); }
    // The scene's first enabled minimap with a live target.
    static std::optional<MinimapTarget> FromScene();

    // The 3D part, into the window's framebuffer after the main scene; remembers the target
    // for the 2D part. `refresh` redraws the map from the scene, else last picture is shown.
    void DrawScene(SceneRenderer& renderer, const DrawList& list, int width, int height, bool refresh = true);
    // How many times the map was drawn from the scene.
    int64_t redraws() const { return redraws_; }
    // The frame and marker, in the 2D pass.
    void DrawOverlay(Painter& p) const;

    // The square the map takes for a framebuffer of this size (pixels, origin bottom left):
    // the largest one centred in the target's screen rectangle.
    static engine::Rect Area(const MinimapTarget& target, int width, int height);
    // Where a world point lies in `area` (pixels, origin bottom left), turned as the map is.
    static engine::Vector2 OnMap(const MinimapTarget& target, const engine::Rect& area,
                                 engine::Vector3 world);

private:
    Source source_;
    std::optional<MinimapTarget> current_;
    RenderTarget picture_;
    engine::Vector3 picturedPosition_, picturedForward_ = engine::Vector3::forward();
    int64_t redraws_ = 0;
};

}  // namespace render

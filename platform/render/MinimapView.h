#pragma once
#include <functional>
#include <optional>

#include "platform/engine/Rect.h"
#include "platform/engine/Vector3.h"

namespace render {

class DrawList;
class SceneRenderer;
struct Painter;

// What the minimap follows: a point on the ground and the way it faces.
struct MinimapTarget {
    engine::Vector3 position;
    engine::Vector3 forward = engine::Vector3::forward();
    float radius = 45.0f;  // metres shown from the centre to the edge
};

// A top-down view of the scene around the minimap's target in the top-right corner, turned so
// that the target's heading points up, with a frame and a marker for the target.
class MinimapView {
public:
    using Source = std::function<std::optional<MinimapTarget>()>;

    void SetSource(Source source) { source_ = std::move(source); }

    // The 3D part, after the main scene; remembers the target for the 2D part.
    void DrawScene(SceneRenderer& renderer, const DrawList& list, int width, int height);
    // The frame and marker, in the 2D pass.
    void DrawOverlay(Painter& p) const;

    // The corner square the map takes for a framebuffer of this size.
    static engine::Rect Area(int width, int height);

private:
    Source source_;
    std::optional<MinimapTarget> current_;
};

}  // namespace render

#pragma once
#include <string_view>
#include <vector>

#include "platform/render/ImageGeometry.h"

namespace engine {
class Image;
class Text;
struct UIDrawItem;
}  // namespace engine

namespace render {

struct Painter;

// Every active canvas, back to front as the UI orders it: images (sprite or flat colour;
// simple, tiled or filled horizontally, vertically or radially) and text, tinted by the state
// of the control they belong to. Buttons and sliders are drawn through their graphics.
class CanvasLayer {
public:
    void Draw(Painter& p);

private:
    void DrawImage(Painter& p, const engine::Image& image, const engine::UIDrawItem& item);
    void DrawText(Painter& p, const engine::Text& text, const engine::UIDrawItem& item);

    // Scratch kept from frame to frame, so that a steady interface draws without allocating.
    std::vector<image_geometry::Triangle> triangles_;
    std::vector<image_geometry::Tile> tiles_;
    std::vector<std::string_view> lines_;
};

}  // namespace render

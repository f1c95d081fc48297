#pragma once
#include <array>
#include <vector>

#include "platform/engine/Vector2.h"

namespace render {

// Shapes of UI images in the unit square of their rectangle ((0, 0) bottom left, (1, 1) top
// right); the canvas layer maps them onto the rectangle's corners and the sprite's texture.
namespace image_geometry {

using Triangle = std::array<engine::Vector2, 3>;

enum class Fill { Horizontal, Vertical, Radial360 };

// The filled part of a filled image. Horizontal origin: 0 left, 1 right; vertical: 0 bottom,
// 1 top; radial: 0 bottom, 1 right, 2 top, 3 left, sweeping clockwise (as seen on screen)
// or counter-clockwise. `amount` is clamped to 0..1.
std::vector<Triangle> Filled(Fill method, int origin, bool clockwise, float amount);
// The same into `out` (cleared first), whose storage a caller keeps from frame to frame.
void Filled(Fill method, int origin, bool clockwise, float amount, std::vector<Triangle>& out);

// The part of the unit square that keeps an image of `aspect` (width / height) undistorted
// inside a rectangle of `rectAspect`, centred: (x0, y0, x1, y1).
std::array<float, 4> PreserveAspect(float aspect, float rectAspect);

// Tiles of `tileW` x `tileH` (unit-square fractions) from the bottom-left corner; the last
// ones are cut, and `uvs` says which part of the tile each shows (fractions of the tile).
struct Tile {
    float x0, y0, x1, y1;  // in the unit square
    float u0, v0, u1, v1;  // in the tile
};
void Tiles(float tileW, float tileH, int maxTiles, std::vector<Tile>& out);

}  // namespace image_geometry
}  // namespace render

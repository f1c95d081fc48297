/*
 * Axis-aligned rectangle stored as a corner and a size; the far edges, the centre and both hit
 * tests are computed from these on each call.
 */
#pragma once
#include "platform/engine/Vector2.h"

namespace engine {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w_, float h_) : x(x_), y(y_), width(w_), height(h_) {}
    constexpr bool operator==(const Rect&) const = default;

    constexpr float xMin() const { return x; }
    constexpr float yMin() const { return y; }
    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    constexpr Vector2 center() const { return {x + width / 2, y + height / 2}; }
    constexpr Vector2 size() const { return {width, height}; }
    constexpr bool Contains(Vector2 p) const {
        // Half-open on both axes, so rectangles side by side don't both claim a point on their
        // shared edge: Rect(0, 0, 10, 10) contains (0, 0) but not (10, 5).
        return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height;
    }
    // Whether the two share any area (touching edges do not count).
    constexpr bool Overlaps(const Rect& o) const {
        return x < o.xMax() && o.x < xMax() && y < o.yMax() && o.y < yMax();
    }
};

}  // namespace engine

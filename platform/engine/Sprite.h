#pragma once
#include <functional>
#include <memory>

#include "platform/engine/Color.h"
#include "platform/engine/Rect.h"
#include "platform/engine/Texture2D.h"
#include "platform/engine/Vector2.h"

namespace engine {

// A rectangle of a texture drawn as one image (UI images, promotion tiles).
class Sprite {
public:
    // `rect` in texture pixels, inside the texture; `pivot` relative to the rectangle, (0, 0)
    // its bottom-left corner and (1, 1) its top-right one. Returns null for a missing
    // texture, a rectangle that is empty or not inside the texture, or pixelsPerUnit <= 0.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture, Rect rect, Vector2 pivot,
                                          float pixelsPerUnit = 100.0f);

    // A whole new texture painted from code, clamped at its edges, pivot at its centre: `paint`
    // gives the colour at each pixel centre (x, y in pixels, y up). Drawn icons and art.
    using Painter = std::function<Color(float x, float y)>;
    static std::shared_ptr<Sprite> Painted(int width, int height, const Painter& paint);

    const std::shared_ptr<Texture2D>& texture() const { return texture_; }
    Rect rect() const { return rect_; }
    Vector2 pivot() const { return pivot_; }  // relative, as given to Create
    Vector2 pivotPixels() const { return Vector2::Scale(pivot_, rect_.size()); }
    float pixelsPerUnit() const { return pixelsPerUnit_; }
    Vector2 size() const { return rect_.size() / pixelsPerUnit_; }  // in world units

private:
    Sprite(std::shared_ptr<Texture2D> texture, Rect rect, Vector2 pivot, float pixelsPerUnit)
        : texture_(std::move(texture)), rect_(rect), pivot_(pivot), pixelsPerUnit_(pixelsPerUnit) {}

    std::shared_ptr<Texture2D> texture_;
    Rect rect_;
    Vector2 pivot_;
    float pixelsPerUnit_;
};

}  // namespace engine

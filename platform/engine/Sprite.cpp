/*
 * Makes sprites either from a rectangle of an existing texture or by painting a new texture and
 * taking all of it. Both paths end in the same checks, so a sprite exists only if its rectangle
 * lies inside its texture and its scale is usable.
 */
#include "platform/engine/Sprite.h"

#include <cmath>

namespace engine {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, Rect rect, Vector2 pivot,
                                       float pixelsPerUnit) {
    if (!texture) return nullptr;
    // The negated comparison also refuses NaN, which compares false with everything; infinity
    // passes it and needs the second test.
    if (!(pixelsPerUnit > 0) || !std::isfinite(pixelsPerUnit)) return nullptr;
    if (!(rect.width > 0) || !(rect.height > 0)) return nullptr;
    if (!(rect.x >= 0) || !(rect.y >= 0) || rect.xMax() > static_cast<float>(texture->width()) ||
        rect.yMax() > static_cast<float>(texture->height()))
        return nullptr;
    if (!std::isfinite(pivot.x) || !std::isfinite(pivot.y)) return nullptr;
    return std::shared_ptr<Sprite>(new Sprite(std::move(texture), rect, pivot, pixelsPerUnit));
}

std::shared_ptr<Sprite> Sprite::Painted(int width, int height, const Painter& paint) {
    auto texture = std::make_shared<Texture2D>(width, height, TextureFormat::RGBA32);
    texture->wrapMode = TextureWrapMode::Clamp;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) texture->SetPixel(x, y, paint(x + 0.5f, y + 0.5f));
    texture->Apply();
    // A width or height of 0 skips the painting loops and ends here as null, because Create
    // refuses an empty rectangle.
    return Create(texture, {0, 0, static_cast<float>(width), static_cast<float>(height)}, {0.5f, 0.5f});
}

}  // namespace engine

/*
 * Validates what a sprite is made from and constructs it only if every check passes, so callers
 * must handle a null result.
 */
#include "platform/engine/Sprite.h"

#include <cmath>

namespace engine {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, Rect rect, Vector2 pivot,
                                       float pixelsPerUnit) {
    if (!texture) return nullptr;
    if (!(pixelsPerUnit > 0) || !std::isfinite(pixelsPerUnit)) return nullptr;
    // The negated comparison also refuses NaN, for which width <= 0 would be false.
    if (!(rect.width > 0) || !(rect.height > 0)) return nullptr;
    if (!(rect.x >= 0) || !(rect.y >= 0) || rect.xMax() > static_cast<float>(texture->width()) ||
        rect.yMax() > static_cast<float>(texture->height()))
        return nullptr;
    if (!std::isfinite(pivot.x) || !std::isfinite(pivot.y)) return nullptr;
    return std::shared_ptr<Sprite>(new Sprite(std::move(texture), rect, pivot, pixelsPerUnit));
}

}  // namespace engine

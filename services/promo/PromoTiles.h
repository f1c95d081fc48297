#pragma once
#include <vector>

namespace engine {
class RectTransform;
}
class CrossPromoItemDisplayer;

namespace Tarnwick::Promo {

// Fills `area` (a rectangle of a canvas, e.g. the main menu's "PromoTiles") with `count` promotion
// tiles side by side, each a CrossPromoItemDisplayer with its panel, image, title, store badge
// and button. The tiles start hidden and fill themselves once the controller has a promotion.
std::vector<CrossPromoItemDisplayer*> BuildPromoTiles(engine::RectTransform& area, int count = 3);

}  // namespace Tarnwick::Promo

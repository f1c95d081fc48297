#pragma once
#include <array>

#include "platform/engine/Color.h"
#include "platform/engine/Vector3.h"

namespace engine {

class Graphic;
class Canvas;

// One graphic to draw, in back-to-front order, as UISystem::BuildDrawList gives it.
struct UIDrawItem {
    const Graphic* graphic = nullptr;  // an Image or a Text (engine::ComponentCast)
    const Canvas* canvas = nullptr;    // the canvas that orders it
    // Screen pixels, origin bottom-left: bottom-left, top-left, top-right, bottom-right.
    std::array<Vector3, 4> corners;
    float scaleFactor = 1.0f;     // pixels per canvas unit (font sizes)
    Color tint = Color::white();  // state tint of a control whose target this graphic is
};

}  // namespace engine

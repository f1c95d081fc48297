/*
 * Paints three sprites from formulas. Each painter turns a pixel position into a signed distance
 * to its shape, and Coverage turns that distance into alpha, which smooths the edges. Each sprite
 * is kept in a static local, so the first call paints it and later callers share the same object.
 */
#include "services/tutorial/TutorialArt.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Color.h"
#include "platform/engine/Sprite.h"

namespace Tarnwick::Tutorial::TutorialArt {

namespace {

// Coverage of a shape edge at signed distance d (negative inside), one pixel of smoothing.
float Coverage(float d) {
    // Full at d = -0.5 or less, half at 0, none from 0.5 on.
    return std::clamp(0.5f - d, 0.0f, 1.0f);
}

// Signed distance to a rounded rectangle centred at the origin.
float RoundedBox(float x, float y, float halfW, float halfH, float radius) {
    // Measured from the box of corner centres. At the panel's centre qx is -109 and qy is -29,
    // giving -29 - 18 = -47, the distance to the nearest edge.
    const float qx = std::fabs(x) - (halfW - radius);
    const float qy = std::fabs(y) - (halfH - radius);
    const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

engine::Color Over(engine::Color top, engine::Color under) {
    const float a = top.a + under.a * (1.0f - top.a);
    // The colours are not premultiplied, so mix divides by the combined alpha; a fully clear
    // result must return first.
    if (a <= 0.0f) return engine::Color::clear();
    auto mix = [&](float t, float u) { return (t * top.a + u * under.a * (1.0f - top.a)) / a; };
    return {mix(top.r, under.r), mix(top.g, under.g), mix(top.b, under.b), a};
}

}  // namespace

std::shared_ptr<engine::Sprite> PanelSprite() {
    static const std::shared_ptr<engine::Sprite> sprite =
        engine::Sprite::Painted(256, 96, [](float x, float y) {
            const engine::Color card{0.09f, 0.13f, 0.27f, 0.96f};
            const engine::Color border{1.0f, 0.78f, 0.2f, 1.0f};
            const float d = RoundedBox(x - 128.0f, y - 48.0f, 127.0f, 47.0f, 18.0f);
            const float fill = Coverage(d);
            // The rim covers d from -5 to 0, a band five pixels wide just inside the card's edge.
            const float rim = Coverage(std::fabs(d + 2.5f) - 2.5f);
            engine::Color c = card;
            c.a *= fill;
            engine::Color edge = border;
            edge.a *= rim * fill;
            return Over(edge, c);
        });
    return sprite;
}

std::shared_ptr<engine::Sprite> ArrowSprite() {
    static const std::shared_ptr<engine::Sprite> sprite =
        engine::Sprite::Painted(64, 64, [](float x, float y) {
            // Apex at the top centre, base along the bottom: inside when below both slanted edges.
            const float halfWidth = 30.0f * (1.0f - (y - 2.0f) / 60.0f);
            // halfWidth shrinks from 30 at y = 2 to 0 at y = 62. The largest distance decides, so
            // a pixel must be inside all the edges.
            const float d = std::max({std::fabs(x - 32.0f) - halfWidth, 2.0f - y, y - 62.0f});
            engine::Color c{1.0f, 0.78f, 0.2f, 1.0f};
            c.a = Coverage(d);
            return c;
        });
    return sprite;
}

std::shared_ptr<engine::Sprite> RingSprite() {
    static const std::shared_ptr<engine::Sprite> sprite =
        engine::Sprite::Painted(128, 128, [](float x, float y) {
            const float r = std::hypot(x - 64.0f, y - 64.0f);
            engine::Color c = engine::Color::white();
            // A band from radius 51 to 61, which fits the 64 pixel half-size.
            c.a = Coverage(std::fabs(r - 56.0f) - 5.0f);
            return c;
        });
    return sprite;
}

}  // namespace Tarnwick::Tutorial::TutorialArt

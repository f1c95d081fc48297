#include "content/common/Icons.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/engine/Color.h"
#include "platform/engine/Sprite.h"

using engine::Color;

namespace content::ui::icons {

namespace {

constexpr int kSide = 96;
constexpr float kPi = 3.14159265f;

// Coverage of a shape from its signed distance in pixels (negative inside): a one-pixel ramp,
// so that the edges stay smooth when the icon is drawn larger or smaller.
float Cover(float d) {
    return std::clamp(0.5f - d, 0.0f, 1.0f);
}

float Circle(float x, float y, float cx, float cy, float r) {
    return std::hypot(x - cx, y - cy) - r;
}

float Box(float x, float y, float cx, float cy, float hw, float hh, float round = 0) {
    const float dx = std::fabs(x - cx) - hw + round, dy = std::fabs(y - cy) - hh + round;
    return std::hypot(std::max(dx, 0.0f), std::max(dy, 0.0f)) + std::min(std::max(dx, dy), 0.0f) - round;
}

// A segment from (ax, ay) to (bx, by), `r` thick on each side.
float Segment(float x, float y, float ax, float ay, float bx, float by, float r) {
    const float px = x - ax, py = y - ay, ux = bx - ax, uy = by - ay;
    const float t = std::clamp((px * ux + py * uy) / (ux * ux + uy * uy), 0.0f, 1.0f);
    return std::hypot(px - ux * t, py - uy * t) - r;
}

Color Mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Color White(float alpha) {
    return {1, 1, 1, alpha};
}

Color CoinPixel(float x, float y) {
    const float c = kSide / 2.0f, r = c - 2;
    const float d = std::hypot(x - c, y - c);
    const float a = Cover(d - r);
    // Light from the top left: the face shades across, the rim is darker and a groove runs
    // inside it; a raised bar stands for the stamp.
    const float t = std::clamp(((x - c) - (y - c)) / (2 * r) + 0.5f, 0.0f, 1.0f);
    Color face{1.0f, 0.86f - 0.16f * t, 0.25f - 0.15f * t, a};
    const float rim = Cover(-(d - (r - 7)));  // 1 outside the inner face
    const Color rimColor{0.85f, 0.55f, 0.05f, a};
    face = Mix(face, rimColor, rim);
    const float groove = Cover(std::fabs(d - (r - 12)) - 1.2f);
    face = Mix(face, Color{0.8f, 0.52f, 0.05f, a}, groove * 0.8f);
    const float stamp = Cover(Box(x, y, c, c, 5, 17, 3));
    face = Mix(face, Color{0.95f, 0.62f, 0.08f, a}, stamp);
    const float shine = Cover(Circle(x, y, c - r * 0.42f, c + r * 0.42f, r * 0.18f));
    face = Mix(face, Color{1, 1, 0.85f, a}, shine * 0.7f);
    face.a = a;
    return face;
}

Color PausePixel(float x, float y) {
    const float c = kSide / 2.0f;
    const float d = std::min(Box(x, y, c - 15, c, 8, 30, 3), Box(x, y, c + 15, c, 8, 30, 3));
    return White(Cover(d));
}

Color GearPixel(float x, float y) {
    const float c = kSide / 2.0f;
    const float dx = x - c, dy = y - c, r = std::hypot(dx, dy);
    // Eight teeth: the outline's radius rises over a third of each eighth of the turn.
    const float angle = std::atan2(dy, dx);
    const float phase = std::fabs(std::fmod(angle * 8 / (2 * kPi) + 8.5f, 1.0f) - 0.5f);  // 0 at a tooth
    const float outer = phase < 0.2f ? 44.0f : phase < 0.3f ? 44.0f - (phase - 0.2f) * 100.0f : 34.0f;
    const float body = std::max(r - outer, -(r - 13.0f));  // a ring with a hole
    return White(Cover(body));
}

float Speaker(float x, float y) {
    const float c = kSide / 2.0f;
    const float box = Box(x, y, c - 26, c, 9, 12, 2);
    // The cone: between two lines from the box's right to a wide mouth.
    const float u = std::clamp((x - (c - 18)) / 22.0f, 0.0f, 1.0f);
    const float half = 12 + u * 16;
    const float cone = std::max({std::fabs(y - c) - half, (c - 18) - x, x - (c + 4)});
    return std::min(box, cone);
}

Color SoundOnPixel(float x, float y) {
    const float c = kSide / 2.0f;
    float d = Speaker(x, y);
    for (float radius : {16.0f, 28.0f}) {
        const float dx = x - (c + 4), dy = y - c;
        const float arc = std::fabs(std::hypot(dx, dy) - radius) - 3.5f;
        const float wedge = std::fabs(dy) - dx * 0.9f;  // only the part opening to the right
        d = std::min(d, std::max(arc, wedge));
    }
    return White(Cover(d));
}

Color SoundOffPixel(float x, float y) {
    const float c = kSide / 2.0f;
    const float cross = std::min(Segment(x, y, c + 14, c - 14, c + 38, c + 14, 4.5f),
                                 Segment(x, y, c + 14, c + 14, c + 38, c - 14, 4.5f));
    return White(Cover(std::min(Speaker(x, y), cross)));
}

// Clear in the middle, red towards the edges and most in the corners; stretched over the
// screen, so its resolution is low and its ramp long.
Color VignettePixel(float x, float y, int w, int h) {
    const float u = (x / w) * 2 - 1, v = (y / h) * 2 - 1;
    const float edge = std::max(std::fabs(u), std::fabs(v)) * 0.7f + std::hypot(u, v) * 0.3f;
    const float t = std::clamp((edge - 0.7f) / 0.3f, 0.0f, 1.0f);
    return {0.85f, 0.03f, 0.02f, t * t * (3 - 2 * t)};
}

}  // namespace

const std::shared_ptr<engine::Sprite>& Get(Icon icon) {
    static const std::array<std::shared_ptr<engine::Sprite>, 6> sprites = [] {
        std::array<std::shared_ptr<engine::Sprite>, 6> s;
        s[static_cast<int>(Icon::Coin)] = engine::Sprite::Painted(kSide, kSide, CoinPixel);
        s[static_cast<int>(Icon::Pause)] = engine::Sprite::Painted(kSide, kSide, PausePixel);
        s[static_cast<int>(Icon::Settings)] = engine::Sprite::Painted(kSide, kSide, GearPixel);
        s[static_cast<int>(Icon::SoundOn)] = engine::Sprite::Painted(kSide, kSide, SoundOnPixel);
        s[static_cast<int>(Icon::SoundOff)] = engine::Sprite::Painted(kSide, kSide, SoundOffPixel);
        s[static_cast<int>(Icon::Vignette)] =
            engine::Sprite::Painted(64, 36, [](float x, float y) { return VignettePixel(x, y, 64, 36); });
        return s;
    }();
    return sprites[static_cast<int>(icon)];
}

}  // namespace content::ui::icons

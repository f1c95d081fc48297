/*
 * Checks that Sprite::Create derives pixel pivot and unit size from a texture rectangle, and that
 * it returns an empty pointer for input it cannot use.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/Sprite.h"

using engine::Rect;
using engine::Sprite;
using engine::Texture2D;
using engine::Vector2;

namespace {

TEST(SpriteTest, CoversTheRectWithItsPivot) {
    auto tex = std::make_shared<Texture2D>(400, 192);
    auto s = Sprite::Create(tex, Rect(0, 0, 400, 192), Vector2(0.5f, 0.5f), 40);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->texture(), tex);
    EXPECT_EQ(s->rect(), Rect(0, 0, 400, 192));
    EXPECT_EQ(s->pivot(), Vector2(0.5f, 0.5f));
    // The pivot is a fraction of the rect: 0.5 × 400 = 200 and 0.5 × 192 = 96.
    EXPECT_EQ(s->pivotPixels(), Vector2(200, 96));
    EXPECT_FLOAT_EQ(s->pixelsPerUnit(), 40);
    // Pixels divided by pixels per unit: 400 / 40 = 10 and 192 / 40 = 4.8.
    EXPECT_EQ(s->size(), Vector2(10, 4.8f));
    // The sprite keeps its texture alive.
    tex.reset();
    EXPECT_EQ(s->texture()->width(), 400);
}

TEST(SpriteTest, RefusesWhatCannotBeDrawn) {
    auto tex = std::make_shared<Texture2D>(64, 32);
    struct Case {
        const char* name;
        std::shared_ptr<Texture2D> texture;
        Rect rect;
        Vector2 pivot;
        float ppu;
    };
    // Each row breaks one rule and keeps the other values valid. The bounds are missed by a single
    // pixel: 65 against a width of 64, and 10 + 23 = 33 against a height of 32.
    const Case cases[] = {
        {"no texture", nullptr, Rect(0, 0, 1, 1), {0.5f, 0.5f}, 100},
        {"wider than the texture", tex, Rect(0, 0, 65, 32), {0.5f, 0.5f}, 100},
        {"beyond the top", tex, Rect(10, 10, 10, 23), {0.5f, 0.5f}, 100},
        {"negative origin", tex, Rect(-1, 0, 10, 10), {0.5f, 0.5f}, 100},
        {"empty", tex, Rect(0, 0, 0, 10), {0.5f, 0.5f}, 100},
        {"not a number", tex, Rect(0, 0, NAN, 10), {0.5f, 0.5f}, 100},
        {"zero pixels per unit", tex, Rect(0, 0, 10, 10), {0.5f, 0.5f}, 0},
        {"pivot not a number", tex, Rect(0, 0, 10, 10), {NAN, 0.5f}, 100},
    };
    for (const auto& c : cases) EXPECT_FALSE(Sprite::Create(c.texture, c.rect, c.pivot, c.ppu)) << c.name;
    // 32 + 32 = 64 and 16 + 16 = 32 meet the edges exactly, so the bounds are inclusive.
    EXPECT_TRUE(Sprite::Create(tex, Rect(32, 16, 32, 16), {0, 1}, 100));  // touching the far corner
}

}  // namespace

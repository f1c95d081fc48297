/*
 * Turns the UI's draw list into triangles, rounded fills and glyph runs in the painter's sprite
 * batch. Draw brings the layout up to date, then hands each item to DrawImage or DrawText by the
 * kind of its graphic, keeping list order so that later items cover earlier ones. Shapes are built
 * in a unit square and placed on the item's four screen corners through QuadMap; screen y grows
 * upwards. The scratch vectors are refilled by the item that uses them, so their contents mean
 * nothing once that item is drawn.
 */
#include "platform/render/CanvasLayer.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Component.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/Texture2D.h"
#include "platform/engine/api/CurrentWorld.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/UISystem.h"
#include "platform/render/Font.h"
#include "platform/render/FontSet.h"
#include "platform/render/ImageGeometry.h"
#include "platform/render/Painter.h"
#include "platform/render/SpriteBatch.h"
#include "platform/render/TextAlign.h"
#include "platform/render/TextureCache.h"

namespace render {

namespace {
using engine::Color;
using engine::Vector2;
using engine::Vector3;
namespace geo = image_geometry;

Color Multiply(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// Maps the unit square of an item onto its four screen corners and onto a texture rectangle.
struct QuadMap {
    // The order matches UIDrawItem::corners 0 to 3, because DrawImage fills these fields by
    // position. Reordering them would twist the quad.
    Vector3 bl, tl, tr, br;
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    float sx0 = 0, sy0 = 0, sx1 = 1, sy1 = 1;  // sub-rectangle (preserve aspect)

    // Narrows p to the sub-rectangle, then interpolates along the bottom and top edges and between
    // the two, so a rotated item keeps its shape. With sx0 = 0.25 and sx1 = 0.75, p.x = 1 lands
    // three quarters of the way along the edge.
    Vector2 Screen(Vector2 p) const {
        float s = sx0 + p.x * (sx1 - sx0), t = sy0 + p.y * (sy1 - sy0);
        Vector3 bottom = bl + (br - bl) * s, top = tl + (tr - tl) * s;
        Vector3 q = bottom + (top - bottom) * t;
        return {q.x, q.y};
    }
    // Takes p before the narrowing that Screen applies, so a sub-rectangle shows the whole texture
    // rectangle scaled down, not a crop of it.
    Vector2 Uv(Vector2 p) const { return {u0 + p.x * (u1 - u0), v0 + p.y * (v1 - v0)}; }
    float width() const { return (br - bl).magnitude(); }
    float height() const { return (tl - bl).magnitude(); }
};

geo::Fill FillOf(engine::Image::FillMethod m) {
    switch (m) {
        case engine::Image::FillMethod::Horizontal:
            return geo::Fill::Horizontal;
        case engine::Image::FillMethod::Vertical:
            return geo::Fill::Vertical;
        case engine::Image::FillMethod::Radial360:
            return geo::Fill::Radial360;
    }
    // Reached when the value matches none of the cases above; the caller still gets a usable fill.
    return geo::Fill::Horizontal;
}

// The whole rectangle: two triangles, made once.
const std::vector<geo::Triangle>& UnitQuad() {
    // A horizontal fill of amount 1 covers the unit square. The reference stays valid for the rest
    // of the run, so callers may hold it.
    static const std::vector<geo::Triangle> quad = geo::Filled(geo::Fill::Horizontal, 0, true, 1.0f);
    return quad;
}

// Places each unit-square triangle through the map and appends it to the batch, with one colour on
// all three vertices.
void Emit(SpriteBatch& batch, const QuadMap& map, const std::vector<geo::Triangle>& tris, Color c,
          GLuint texture) {
    for (const geo::Triangle& t : tris) {
        UiVertex v[3];
        for (int i = 0; i < 3; ++i) {
            Vector2 s = map.Screen(t[i]), uv = map.Uv(t[i]);
            v[i] = SpriteBatch::Vertex(s.x, s.y, uv.x, uv.y, c);
        }
        batch.Triangles(v, 3, texture);
    }
}

}  // namespace

void CanvasLayer::Draw(Painter& p) {
    if (!engine::CurrentWorld::Exists()) return;
    auto* ui = engine::CurrentWorld::FindSystem<engine::UISystem>();
    if (!ui) return;  // nothing ever made a canvas
    // Layout as of now: scripts may have moved things since the UI's own refresh.
    engine::Canvas::ForceUpdateCanvases();
    // The list is built after the forced update, so its corners reflect the new layout. A graphic
    // that is neither an image nor a text is skipped.
    for (const engine::UIDrawItem& item : ui->BuildDrawList()) {
        if (auto* image = engine::ComponentCast<engine::Image>(item.graphic))
            DrawImage(p, *image, item);
        else if (auto* text = engine::ComponentCast<engine::Text>(item.graphic))
            DrawText(p, *text, item);
    }
}

void CanvasLayer::DrawImage(Painter& p, const engine::Image& image, const engine::UIDrawItem& item) {
    Color c = Multiply(image.color, item.tint);
    // Tested on the product, so either a clear image or a clear tint stops the work before a
    // texture is looked up.
    if (c.a <= 0) return;
    QuadMap map{item.corners[0], item.corners[1], item.corners[2], item.corners[3]};
    // Flat colour is the default: without a sprite texture the white texture and the full 0 to 1
    // range stay in place.
    GLuint texture = p.textures.white();
    const engine::Sprite* sprite = image.sprite.get();
    if (sprite && sprite->texture()) {
        texture = p.textures.Get(sprite->texture(), TextureCache::Use::Ui);
        const engine::Rect r = sprite->rect();
        const float tw = static_cast<float>(sprite->texture()->width());
        const float th = static_cast<float>(sprite->texture()->height());
        // Sprite pixels become texture fractions: a sprite spanning x 64 to 128 in a texture 256
        // wide gets u 0.25 to 0.5.
        map.u0 = r.xMin() / tw, map.u1 = r.xMax() / tw;
        map.v0 = r.yMin() / th, map.v1 = r.yMax() / th;
        // Both heights are divisors in the aspect ratios, so a flat sprite or item keeps the full
        // rectangle.
        if (image.preserveAspect && r.height > 0 && map.height() > 0) {
            auto sub = geo::PreserveAspect(r.width / r.height, map.width() / map.height());
            map.sx0 = sub[0], map.sy0 = sub[1], map.sx1 = sub[2], map.sy1 = sub[3];
        }
    }

    // A plain panel or button face, upright: rounded corners and a drop shadow, drawn from
    // the rectangle itself rather than from a sprite.
    const bool upright = std::fabs(item.corners[0].x - item.corners[1].x) < 0.5f &&
                         std::fabs(item.corners[0].y - item.corners[3].y) < 0.5f;
    // RoundedFill takes an axis-aligned rectangle, so a tilted panel goes on to the quad path
    // below and is drawn without rounding or shadow.
    if (!sprite && image.type == engine::Image::Type::Simple && upright &&
        (image.cornerRadius > 0 || image.dropShadow)) {
        // Taking the minimum of two opposite corners finds the lower left one even when the item
        // is mirrored.
        const engine::Rect r{std::min(item.corners[0].x, item.corners[2].x),
                             std::min(item.corners[0].y, item.corners[2].y), map.width(), map.height()};
        // The radius may not exceed half of the shorter side: a radius of 20 at scale 1 on a 200
        // by 30 panel becomes 15.
        const float radius = std::min({image.cornerRadius * item.scaleFactor, r.width / 2, r.height / 2});
        if (image.dropShadow) {
            // Three widening layers below and to the right: a soft edge without a blur pass.
            const float reach = std::max(4.0f, 14.0f * item.scaleFactor);
            // Runs from the widest layer to the narrowest. At scale 1 reach is 14: the first layer
            // grows by 14 and starts 2.8 left of and 15.4 below the panel's corner, the last grows
            // by about 4.7 and starts about 1.9 right of and 10.7 below it.
            for (int i = 3; i >= 1; --i) {
                const float grow = reach * i / 3.0f;
                const engine::Rect s{r.x - grow / 2 + reach * 0.3f, r.y - grow / 2 - reach * 0.6f,
                                     r.width + grow, r.height + grow};
                // Each side moves out by grow / 2, so adding the same to the radius keeps the
                // corner arcs concentric. Alpha follows the panel's, so both fade together.
                p.batch.RoundedFill(s, radius + grow / 2, {0, 0, 0, 0.16f * c.a});
            }
        }
        // Drawn after the shadow layers so that the panel covers them.
        p.batch.RoundedFill(r, radius, c);
        return;
    }

    switch (image.type) {
        case engine::Image::Type::Filled:
            geo::Filled(FillOf(image.fillMethod), image.fillOrigin, image.fillClockwise, image.fillAmount(),
                        triangles_);
            Emit(p.batch, map, triangles_, c, texture);
            return;
        case engine::Image::Type::Tiled:
            // The width and height are divisors below. Without a texture or with an empty
            // rectangle, the image falls back to one stretched quad.
            if (sprite && sprite->texture() && map.width() > 0 && map.height() > 0) {
                // One sprite pixel is 100 / pixelsPerUnit canvas units (the usual reference of 100).
                const float unit = 100.0f / sprite->pixelsPerUnit() * item.scaleFactor;
                // Tile size as a fraction of the item: 64 sprite pixels at 100 pixels per unit and
                // scale 1, in an item 256 wide, give 0.25, so four tiles fit across.
                const float tileW = sprite->rect().width * unit / map.width();
                const float tileH = sprite->rect().height * unit / map.height();
                // Each tile starts from this untouched copy, so the cut of one tile does not carry
                // over to the next.
                const QuadMap whole = map;
                geo::Tiles(tileW, tileH, 4096, tiles_);
                for (const geo::Tile& t : tiles_) {
                    // The tile's part of the rectangle, showing the sprite from its start up to
                    // where the tile is cut.
                    QuadMap tile = whole;
                    tile.sx0 = t.x0, tile.sx1 = t.x1, tile.sy0 = t.y0, tile.sy1 = t.y1;
                    // t.u1 is the share of the sprite that the tile shows: at 0.5 the tile ends
                    // halfway across the sprite's own texture range instead of squeezing the whole
                    // sprite in.
                    tile.u1 = whole.u0 + (whole.u1 - whole.u0) * t.u1;
                    tile.v1 = whole.v0 + (whole.v1 - whole.v0) * t.v1;
                    Emit(p.batch, tile, UnitQuad(), c, texture);
                }
                return;
            }
            break;
        case engine::Image::Type::Simple:
        case engine::Image::Type::Sliced:  // sprites carry no borders: a sliced one draws whole
            break;
    }
    Emit(p.batch, map, UnitQuad(), c, texture);
}

void CanvasLayer::DrawText(Painter& p, const engine::Text& text, const engine::UIDrawItem& item) {
    Color c = Multiply(text.color, item.tint);
    const int fontSize = text.drawnFontSize();
    if (c.a <= 0 || text.text.empty() || fontSize <= 0) return;
    const float scale = item.scaleFactor;
    // Text is laid out in the upright box around the corners, so a rotated item gets level text.
    const float minX = std::min(item.corners[0].x, item.corners[1].x),
                maxX = std::max(item.corners[2].x, item.corners[3].x);
    const float minY = std::min(item.corners[0].y, item.corners[3].y),
                maxY = std::max(item.corners[1].y, item.corners[2].y);
    const engine::Rect rect{minX, minY, maxX - minX, maxY - minY};

    bool bold = text.fontStyle == engine::Text::FontStyle::Bold ||
                text.fontStyle == engine::Text::FontStyle::BoldAndItalic;
    bool italic = text.fontStyle == engine::Text::FontStyle::Italic ||
                  text.fontStyle == engine::Text::FontStyle::BoldAndItalic;
    Font& font = p.fonts.Get(bold, italic);
    const float px = fontSize * scale;
    // Line spacing changes the distance between lines but not the height of a single line's box,
    // hence two values.
    const float lineAdvance = engine::Text::LineHeight(fontSize, text.lineSpacing) * scale;
    const float lineBox = engine::Text::LineHeight(fontSize, 1.0f) * scale;

    // Refers to the member so that its capacity is reused.
    std::vector<std::string_view>& lines = lines_;
    const bool cut = text.DrawnLines(lines);
    // The ellipsis where the font has one, else three full stops (the model gives them the same room).
    const std::string_view mark = !cut                    ? std::string_view()
                                  : font.HasGlyph(0x2026) ? engine::Text::kEllipsis
                                                          : std::string_view("...");
    // One box plus an advance for each further line: three lines with a box of 20 and an advance
    // of 24 take 68. The size test keeps the unsigned subtraction from wrapping when there are no
    // lines.
    const float total = lineBox + lineAdvance * (lines.size() > 0 ? lines.size() - 1 : 0);
    float top = rect.yMax();
    switch (VerticalOf(text.alignment)) {
        case TextVAlign::Top:
            break;
        case TextVAlign::Middle:
            top = rect.center().y + total / 2;
            break;
        case TextVAlign::Bottom:
            top = rect.yMin() + total;
            break;
    }
    const float ascent = font.Ascent(px), descent = font.Descent(px);
    // Turns negative when the font's glyph box is taller than the line box; the excess then
    // spreads equally above and below.
    const float glyphTop = (lineBox - (ascent + descent)) / 2;  // centres the glyph box in the line box
    // Widths come from the Text model rather than from the font, so glyphs land where the layout
    // measured them. DrawRun fits each glyph into this room.
    auto advance = [fontSize, scale](uint32_t cp) {
        return engine::Text::GlyphAdvance(cp, fontSize) * scale;
    };
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        const bool marked = cut && i + 1 == lines.size();
        const float lineWidth = engine::Text::MeasureLine(line, fontSize) * scale;
        // The mark counts towards the width, so a shortened line is centred or right-aligned
        // together with its ellipsis.
        const float width =
            lineWidth + (marked ? engine::Text::MeasureLine(engine::Text::kEllipsis, fontSize) * scale : 0);
        float x = rect.xMin();
        switch (HorizontalOf(text.alignment)) {
            case TextHAlign::Left:
                break;
            case TextHAlign::Center:
                x = rect.center().x - width / 2;
                break;
            case TextHAlign::Right:
                x = rect.xMax() - width;
                break;
        }
        // With top 100, advance 24, glyphTop 1 and ascent 15, the first baseline is at 84 and the
        // second at 60.
        float baseline = top - i * lineAdvance - glyphTop - ascent;
        font.DrawRun(p.batch, std::round(x), baseline, line, px, c, advance);
        // Starts from the unrounded x, so the mark is rounded once and does not inherit the
        // rounding of the line.
        if (marked) font.DrawRun(p.batch, std::round(x + lineWidth), baseline, mark, px, c, advance);
    }
}

}  // namespace render

#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Color.h"
#include "platform/engine/Rect.h"
#include "platform/engine/Vector2.h"
#include "platform/render/Gl.h"

namespace render {

class SpriteBatch;

enum class TextHAlign { Left, Center, Right };
enum class TextVAlign { Top, Middle, Bottom };

struct TextStyle {
    float size = 14;  // em size in pixels
    engine::Color color = engine::Color::black();
    TextHAlign horizontal = TextHAlign::Left;
    TextVAlign vertical = TextVAlign::Top;
    bool wrap = true;           // break lines at words to fit the rectangle's width
    bool clipVertical = false;  // drop lines that leave the rectangle
    float lineSpacing = 1.0f;
};

// A TrueType font (stb_truetype): exact metrics at any size for layout, and glyph atlases
// rasterised on demand at a few pixel sizes for drawing. Latin-1 plus the symbols the game's
// texts use; other characters draw as '?'.
class Font {
public:
    explicit Font(const std::string& path);  // throws std::runtime_error when unreadable
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    static std::string DefaultPath();  // DejaVu Sans
    // DejaVu Sans in the given weight and slant.
    static std::string PathFor(bool bold, bool italic);

    float LineHeight(float size) const;
    float Ascent(float size) const;
    float Descent(float size) const;  // below the baseline, positive
    float Advance(uint32_t codepoint, float size) const;
    bool HasGlyph(uint32_t codepoint) const;
    float Width(std::string_view utf8, float size) const;  // of one line, no wrapping

    struct Line {
        size_t begin, end;  // byte range in the text
        float width;
    };
    // Breaks text into lines at '\n' and, when wrapWidth > 0, between words.
    std::vector<Line> Layout(std::string_view utf8, float size, float wrapWidth) const;
    void Layout(std::string_view utf8, float size, float wrapWidth, std::vector<Line>& out) const;
    engine::Vector2 Measure(std::string_view utf8, float size, float wrapWidth) const;
    // The largest size from `size` down to `minSize` at which the text, broken only between its
    // words, fits inside `room`: no word wider than it and the lines no taller. `minSize` when
    // none does.
    float FitSize(std::string_view utf8, float size, float minSize, engine::Vector2 room) const;

    // Draws text inside `rect` (screen pixels, y up) with the given alignment.
    void Draw(SpriteBatch& batch, const engine::Rect& rect, std::string_view utf8, const TextStyle& style);

    // Draws one line with its baseline starting at (x, baseline); each glyph takes the room
    // `advance` gives it (pixels) and is centred in it, so text follows a layout measured by
    // another model than this font's own metrics.
    void DrawRun(SpriteBatch& batch, float x, float baseline, std::string_view utf8, float size,
                 engine::Color color, const std::function<float(uint32_t)>& advance);

    // Bounding box of what Draw would fill (for tests and hit areas).

    static uint32_t NextCodepoint(std::string_view s, size_t& i);

private:
    struct Impl;
    struct Face;
    Face& FaceFor(float size);
    std::unique_ptr<Impl> impl_;
    std::vector<Line> drawLines_;  // Draw's layout, kept between frames
};

}  // namespace render

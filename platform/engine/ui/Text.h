#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/TextAnchor.h"

namespace engine {

// A text label. Sizes are in canvas units; the renderer draws glyphs at fontSize x the canvas
// scale factor in pixels. Measurement uses a fixed glyph-advance model (GlyphAdvance, em
// fractions by character class) rather than font files, so layout is identical headless and
// in the window; the renderer places glyphs at these advances to match it.
class Text : public Graphic {
public:
    enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };
    enum class HorizontalWrapMode { Wrap, Overflow };
    enum class VerticalWrapMode { Truncate, Overflow };

    std::string text;  // UTF-8
    int fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    float lineSpacing = 1.0f;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    // Draws smaller, down to resizeTextMinSize, where the text at fontSize would spill out of
    // its rectangle: a line wider than it (lines broken only where the text breaks them) or
    // more lines than its height holds.
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 10;

    // The size the text is drawn at: fontSize, or less with best fit.
    int drawnFontSize() const;

    // Width of the longest line, unwrapped.
    float preferredWidth() const;
    // Height of the lines, wrapped at the current rectangle width when wrapping is on.
    float preferredHeight() const;
    // The lines to draw at the current rectangle width.
    std::vector<std::string> lines() const;
    // The same as views into `text` (valid while it is unchanged), into storage the caller keeps.
    void Lines(std::vector<std::string_view>& out) const;
    // What is drawn: Lines(), and under Truncate only as many as the rectangle's height holds
    // at drawnFontSize() (the first always shows). True when lines were dropped: the last line
    // kept is then shortened so that kEllipsis fits after it within the rectangle's width, and
    // the renderer draws the ellipsis there.
    bool DrawnLines(std::vector<std::string_view>& out) const;

    // The mark of a cut. Measured as wide as three full stops, so that a font without the
    // ellipsis glyph can draw "..." in its room.
    static constexpr std::string_view kEllipsis = "\u2026";

    // The model.
    static float GlyphAdvance(uint32_t codepoint, int fontSize);
    static float LineHeight(int fontSize, float lineSpacing = 1.0f);
    static float MeasureLine(std::string_view utf8, int fontSize);
    // Breaks at '\n' and, when maxWidth > 0, at spaces (or inside words longer than a line).
    static std::vector<std::string> WrapLines(std::string_view utf8, int fontSize, float maxWidth);
    static void WrapLines(std::string_view utf8, int fontSize, float maxWidth,
                          std::vector<std::string_view>& out);

private:
    float wrapWidth() const;  // the rectangle's width when wrapping is on, else 0
};

}  // namespace engine

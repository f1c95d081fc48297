/*
 * Estimates text layout from fixed per-character widths instead of font data: it decodes UTF-8,
 * measures lines, wraps them, picks a smaller size for best fit and cuts surplus lines. WrapLines
 * does the splitting for the line queries, and DrawnLines then trims its result to the rectangle's
 * height. The string_view results point into the source text, so they are valid only while that
 * text is neither changed nor destroyed.
 */
#include "platform/engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/ui/RectTransform.h"

namespace engine {

namespace {
// Decodes one UTF-8 sequence at s[i], advancing i; malformed bytes read as U+FFFD.
uint32_t NextCodepoint(std::string_view s, size_t& i) {
    // The caller must ensure i < s.size(). At least one byte is consumed per call, so loops over
    // the text end.
    const auto b0 = static_cast<unsigned char>(s[i++]);
    if (b0 < 0x80) return b0;
    int extra = (b0 >= 0xF0) ? 3 : (b0 >= 0xE0) ? 2 : (b0 >= 0xC0) ? 1 : -1;
    if (extra < 0) return 0xFFFD;
    // Keeps the payload bits of the lead byte: 5, 4 or 3 for one, two or three continuation bytes.
    // E2 80 A6 starts with 2, becomes 0x80 and ends as 0x2026.
    uint32_t cp = b0 & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        // The offending byte is not consumed, so the next call decodes it as the start of a new
        // character.
        if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return 0xFFFD;
        cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    }
    return cp;
}

bool IsNarrow(uint32_t c) {
    switch (c) {
        case 'i':
        case 'j':
        case 'l':
        case 'I':
        case '!':
        case '.':
        case ',':
        case '\'':
        case ':':
        case ';':
        case '|':
        case '`':
            return true;
        default:
            return false;
    }
}
bool IsSemiNarrow(uint32_t c) {
    switch (c) {
        case 'f':
        case 't':
        case 'r':
        case ' ':
        case '(':
        case ')':
        case '[':
        case ']':
        case '-':
        case '"':
        case '/':
        case '\\':
            return true;
        default:
            return false;
    }
}
bool IsWide(uint32_t c) {
    return c == 'm' || c == 'w' || c == 'M' || c == 'W' || c == '@' || c == '%';
}
}  // namespace

// Returns a width in em times the font size. The narrow and wide sets are tested before the
// capital range, so 'I' and 'M' get their own widths. At size 20, "Hi" measures 13.6 + 6 = 19.6. A
// malformed byte, read as U+FFFD, takes the full-width value.
float Text::GlyphAdvance(uint32_t c, int fontSize) {
    float em;
    if (c == '\t')
        em = 2.0f;
    else if (c == 0x2026)
        em = 0.90f;  // the ellipsis: three narrow full stops
    else if (IsNarrow(c))
        em = 0.30f;
    else if (IsSemiNarrow(c))
        em = 0.38f;
    else if (IsWide(c))
        em = 0.88f;
    else if (c >= 'A' && c <= 'Z')
        em = 0.68f;
    else if (c >= 0x2E80)
        em = 1.0f;  // CJK and other full-width scripts
    else
        em = 0.58f;  // lower case, digits, most punctuation and symbols
    return em * static_cast<float>(fontSize);
}

float Text::LineHeight(int fontSize, float lineSpacing) {
    return 1.15f * static_cast<float>(fontSize) * lineSpacing;
}

// A plain sum of advances without kerning, which is what lets WrapLines subtract the part before a
// space.
float Text::MeasureLine(std::string_view s, int fontSize) {
    float w = 0;
    for (size_t i = 0; i < s.size();) {
        uint32_t c = NextCodepoint(s, i);
        if (c != '\n' && c != '\r') w += GlyphAdvance(c, fontSize);
    }
    return w;
}

std::vector<std::string> Text::WrapLines(std::string_view s, int fontSize, float maxWidth) {
    std::vector<std::string_view> spans;
    WrapLines(s, fontSize, maxWidth, spans);
    return {spans.begin(), spans.end()};
}

// An empty text gives one empty line, and a trailing newline adds another. A maxWidth of zero or
// less splits at newlines only. The vector is cleared but keeps its capacity, so it can be reused
// across calls.
void Text::WrapLines(std::string_view s, int fontSize, float maxWidth, std::vector<std::string_view>& out) {
    out.clear();
    constexpr float kSlack = 1e-3f;  // a line exactly as wide as the limit still fits
    size_t start = 0;
    while (true) {
        size_t nl = s.find('\n', start);
        std::string_view para =
            s.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
        if (!para.empty() && para.back() == '\r') para.remove_suffix(1);
        if (maxWidth <= 0) {
            out.push_back(para);
        } else {
            // Greedy: take glyphs while they fit; break at the last space, else inside the word.
            // The line so far is always para[begin, at).
            size_t begin = 0;
            float width = 0;
            size_t lastSpace = std::string_view::npos;  // index in para
            float widthAtSpace = 0;
            for (size_t i = 0; i < para.size();) {
                const size_t at = i;
                uint32_t c = NextCodepoint(para, i);
                float adv = GlyphAdvance(c, fontSize);
                // The test at > begin puts at least one glyph on a line, so a glyph wider than the
                // limit cannot stall the loop or emit an empty line here.
                if (width + adv > maxWidth + kSlack && at > begin) {
                    if (c == ' ') {  // the break falls on a space: drop it
                        out.push_back(para.substr(begin, at - begin));
                        begin = i;
                        width = 0;
                        lastSpace = std::string_view::npos;
                        continue;
                    }
                    if (lastSpace != std::string_view::npos) {
                        out.push_back(para.substr(begin, lastSpace - begin));
                        begin = lastSpace + 1;
                        // Leaves the width of the glyphs after the space, which now open the new
                        // line. For "ab cd" at size 10 and maxWidth 20, 'c' would reach 21.2, so
                        // "ab" is emitted and width falls from 15.4 to 0 before 'c' is added.
                        width -= widthAtSpace;
                    } else {
                        out.push_back(para.substr(begin, at - begin));
                        begin = at;
                        width = 0;
                    }
                    lastSpace = std::string_view::npos;
                }
                if (c == ' ') {
                    lastSpace = at;
                    widthAtSpace = width + adv;
                }
                width += adv;
            }
            // Emits the rest of the paragraph, which for a blank one is an empty line that keeps
            // its place.
            out.push_back(para.substr(begin));
        }
        if (nl == std::string_view::npos) break;
        start = nl + 1;
    }
}

// Counts and measures lines between newlines only, without wrapping. Widths and heights grow in
// proportion to the font size, so one scale factor is enough and no search is needed. A widest
// line of 200 at size 20 in a rectangle 150 wide gives 0.75 and so size 15.
int Text::drawnFontSize() const {
    if (!resizeTextForBestFit || fontSize <= resizeTextMinSize || text.empty()) return fontSize;
    RectTransform* rt = rectTransform();
    if (!rt) return fontSize;
    const Rect r = rt->rect();
    // Measured on views into the text: a label asked every frame allocates nothing.
    float widest = 0;
    int count = 0;
    // The bound is inclusive so that a trailing newline counts as one more line, as it does in
    // WrapLines.
    for (size_t start = 0; start <= text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        widest = std::max(widest, MeasureLine(std::string_view(text).substr(start, end - start), fontSize));
        ++count;
        start = end + 1;
    }
    float scale = 1.0f;
    if (widest > r.width && widest > 0) scale = std::min(scale, r.width / widest);
    // Line spacing applies between lines and not to the first: three lines at size 20 and spacing
    // 1 take 23 + 46 = 69.
    const float tall = LineHeight(fontSize, 1.0f) + LineHeight(fontSize, lineSpacing) * (count - 1);
    if (tall > r.height && tall > 0) scale = std::min(scale, r.height / tall);
    if (scale >= 1.0f) return fontSize;
    // Rounds down so the result does not exceed the scaled size; the minimum wins even if the text
    // then overflows.
    return std::max(resizeTextMinSize, static_cast<int>(std::floor(fontSize * scale)));
}

float Text::preferredWidth() const {
    float w = 0;
    for (const std::string& line : WrapLines(text, fontSize, 0)) w = std::max(w, MeasureLine(line, fontSize));
    return w;
}

float Text::wrapWidth() const {
    if (horizontalOverflow == HorizontalWrapMode::Wrap)
        if (RectTransform* rt = rectTransform()) return rt->rect().width;
    // Zero is the value WrapLines takes as no limit.
    return 0;  // no wrapping
}

std::vector<std::string> Text::lines() const {
    return WrapLines(text, fontSize, wrapWidth());
}

void Text::Lines(std::vector<std::string_view>& out) const {
    WrapLines(text, fontSize, wrapWidth(), out);
}

// Returns true only when lines were dropped. The ellipsis is not added to out; the result tells
// the caller that room was left for it.
bool Text::DrawnLines(std::vector<std::string_view>& out) const {
    Lines(out);
    if (verticalOverflow != VerticalWrapMode::Truncate || out.size() <= 1) return false;
    RectTransform* rt = rectTransform();
    if (!rt) return false;
    const Rect r = rt->rect();
    const int size = drawnFontSize();
    // A little slack: a rectangle made exactly as tall as its lines keeps them all.
    const float room = r.height + 0.5f - LineHeight(size, 1.0f);  // below the first line
    const float advance = LineHeight(size, lineSpacing);
    size_t fit = 1;
    // At size 20, spacing 1 and height 60, room is 37.5 and the advance 23, so one more line fits
    // and two are kept. The first line stays however low the rectangle is.
    if (room > 0 && advance > 0) fit += static_cast<size_t>(std::floor(room / advance));
    if (out.size() <= fit) return false;
    out.resize(fit);
    // Drop glyphs from the end of the last line until the ellipsis fits beside it, and the
    // spaces before it, so the mark follows the last letter kept.
    std::string_view& last = out.back();
    const float limit = wrapWidth() > 0 ? wrapWidth() : r.width;
    const float mark = MeasureLine(kEllipsis, fontSize);
    auto trimSpaces = [&last] {
        while (!last.empty() && (last.back() == ' ' || last.back() == '\t')) last.remove_suffix(1);
    };
    trimSpaces();
    // Measures again after each cut and stops at an empty line, so a limit narrower than the
    // ellipsis still ends the loop.
    while (!last.empty() && MeasureLine(last, fontSize) + mark > limit) {
        size_t cut = last.size() - 1;
        while (cut > 0 && (static_cast<unsigned char>(last[cut]) & 0xC0) == 0x80) --cut;  // a whole character
        last = last.substr(0, cut);
        trimSpaces();
    }
    return true;
}

float Text::preferredHeight() const {
    // Without this test an empty text would be one line high, since WrapLines returns one empty
    // line for it.
    if (text.empty()) return 0.0f;
    return static_cast<float>(lines().size()) * LineHeight(fontSize, lineSpacing);
}

}  // namespace engine

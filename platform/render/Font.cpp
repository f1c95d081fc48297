/*
 * Loads a TrueType font with stb_truetype, measures and wraps UTF-8 text, and draws it as textured
 * quads through a sprite batch. Measuring needs just the font data, while drawing also needs a
 * current GL context, because FaceFor rasterises an atlas the first time a pixel size is used.
 * Draw wraps and aligns text in a rectangle by the font's own advances; DrawRun places a single
 * run by advances the caller supplies. Both decode with NextCodepoint and look glyphs up in the
 * Face. Screen y and texture v grow upwards, while stb_truetype's y grows downwards, hence the
 * flips.
 */
#include "platform/render/Font.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>
#include <unordered_map>

#include "platform/render/SpriteBatch.h"

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>

namespace render {

namespace {
// Symbols beyond Latin-1 that menus and HUDs use: dashes, quotes, bullet, ellipsis, currency,
// arrows, check marks, stars, play and pause shapes.
const int kExtraCodepoints[] = {0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                                0x2026, 0x20AC, 0x20B9, 0x2190, 0x2191, 0x2192, 0x2193,
                                0x2713, 0x2714, 0x2715, 0x2716, 0x2605, 0x2606, 0x25B6,
                                0x25C0, 0x25A0, 0x25CF, 0x2665, 0x266A, 0x221E, 0x00D7};

// Picks the atlas size for a text size: 40 stays 40, 41 becomes 48, 100 becomes 104, and 200 is
// capped at 160. The result is at least 1.
int FaceSizeFor(float size) {
    // Exact up to 40 px; above, steps of 8 (scaled when drawn) so that animated sizes do not
    // each rasterise an atlas.
    int s = std::max(1, static_cast<int>(std::lround(size)));
    if (s <= 40) return s;
    return std::min(160, (s + 7) / 8 * 8);
}

bool IsSpace(uint32_t c) {
    return c == ' ' || c == '\t';
}
}  // namespace

// One rasterised atlas for a pixel size. Slots in chars are numbered by Index, and FaceFor must
// pack the glyphs in that same order.
struct Font::Face {
    int pixelSize = 0;
    int width = 0, height = 0;
    GLuint texture = 0;
    std::vector<stbtt_packedchar> chars;  // Latin-1 range 32..255, then the extras
    std::unordered_map<uint32_t, int> extraIndex;
    // Maps a code point to its slot: 'A' (65) gives 33. A code point that was not packed gives the
    // slot of '?', so the result is a valid slot once the face is built.
    int Index(uint32_t cp) const {
        if (cp >= 32 && cp < 256) return static_cast<int>(cp - 32);
        auto it = extraIndex.find(cp);
        return it == extraIndex.end() ? '?' - 32 : it->second;
    }
};

// info points into data instead of copying it, so data must neither change nor be freed while info
// is in use.
struct Font::Impl {
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    int ascent = 0, descent = 0, lineGap = 0;
    // Map nodes stay in place when others are added, so references returned by FaceFor remain
    // valid.
    std::map<int, Face> faces;
    // Kept in unscaled font units so that one entry serves all sizes. It is mutable because the
    // const method Advance fills it.
    mutable std::unordered_map<uint32_t, int> advanceCache;  // font units
    bool HasGlyph(uint32_t cp) const { return stbtt_FindGlyphIndex(&info, static_cast<int>(cp)) != 0; }
    float Scale(float size) const { return stbtt_ScaleForMappingEmToPixels(&info, size); }
};

Font::Font(const std::string& path) : impl_(std::make_unique<Impl>()) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot open font " + path);
    impl_->data.assign(std::istreambuf_iterator<char>(in), {});
    // The empty test comes first, so stb_truetype is not handed a buffer without bytes.
    if (impl_->data.empty() || !stbtt_InitFont(&impl_->info, impl_->data.data(), 0))
        throw std::runtime_error("not a TrueType font: " + path);
    stbtt_GetFontVMetrics(&impl_->info, &impl_->ascent, &impl_->descent, &impl_->lineGap);
}

Font::~Font() {
    // Deleting textures needs the GL context to be current, so the font has to go before the
    // context does.
    for (auto& [size, face] : impl_->faces) glDeleteTextures(1, &face.texture);
}

std::string Font::DefaultPath() {
    return PathFor(false, false);
}

std::string Font::PathFor(bool bold, bool italic) {
    const char* name = bold && italic ? "DejaVuSans-BoldOblique.ttf"
                       : bold         ? "DejaVuSans-Bold.ttf"
                       : italic       ? "DejaVuSans-Oblique.ttf"
                                      : "DejaVuSans.ttf";
    return std::string("/usr/share/fonts/truetype/dejavu/") + name;
}

float Font::LineHeight(float size) const {
    // descent is negative in the font's metrics, so subtracting it adds the depth below the
    // baseline: ascent 1900, descent -500 and gap 0 make 2400 units.
    return (impl_->ascent - impl_->descent + impl_->lineGap) * impl_->Scale(size);
}

float Font::Ascent(float size) const {
    return impl_->ascent * impl_->Scale(size);
}

float Font::Descent(float size) const {
    // Negated so that callers get a positive distance below the baseline.
    return -impl_->descent * impl_->Scale(size);
}

float Font::Advance(uint32_t cp, float size) const {
    auto it = impl_->advanceCache.find(cp);
    if (it == impl_->advanceCache.end()) {
        int glyph = stbtt_FindGlyphIndex(&impl_->info, static_cast<int>(cp));
        if (!glyph) glyph = stbtt_FindGlyphIndex(&impl_->info, '?');
        int advance = 0, bearing = 0;
        stbtt_GetGlyphHMetrics(&impl_->info, glyph, &advance, &bearing);
        it = impl_->advanceCache.emplace(cp, advance).first;
    }
    return it->second * impl_->Scale(size);
}

bool Font::HasGlyph(uint32_t codepoint) const {
    return impl_->HasGlyph(codepoint);
}

// Decodes one code point at s[i] and moves i past it. Requires i < s.size(). At least one byte is
// consumed, so loops over malformed text still end; bad sequences yield 0xFFFD.
uint32_t Font::NextCodepoint(std::string_view s, size_t& i) {
    auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = byte(i++);
    if (c < 0x80) return c;
    // The lead byte tells how many bytes follow. A continuation byte in this position has no lead
    // and gives -1.
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
    if (extra < 0) return 0xFFFD;
    // The mask keeps the payload bits of the lead byte. For the bytes C3 A9, extra is 1, the mask
    // 0x1F leaves 3, and the loop makes (3 << 6) | 0x29 = 0xE9.
    uint32_t cp = c & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        // The offending byte is not consumed, so decoding resumes with it as a possible new lead
        // byte.
        if (i >= s.size() || (byte(i) & 0xC0) != 0x80) return 0xFFFD;
        cp = (cp << 6) | (byte(i++) & 0x3F);
    }
    return cp;
}

// Sums advances without wrapping or kerning.
float Font::Width(std::string_view s, float size) const {
    float w = 0;
    for (size_t i = 0; i < s.size();) w += Advance(NextCodepoint(s, i), size);
    return w;
}

std::vector<Font::Line> Font::Layout(std::string_view s, float size, float wrapWidth) const {
    std::vector<Line> lines;
    Layout(s, size, wrapWidth, lines);
    return lines;
}

// Greedy wrapping in one pass. Lines are byte ranges into s, so s must outlive their use. A
// wrapWidth of 0 or less leaves just the explicit line breaks, and an empty string gives one empty
// line.
void Font::Layout(std::string_view s, float size, float wrapWidth, std::vector<Line>& lines) const {
    lines.clear();
    size_t lineBegin = 0;
    float width = 0;
    size_t lastBreak = std::string_view::npos;  // byte index of the space where we may break
    float widthAtBreak = 0;
    for (size_t i = 0; i < s.size();) {
        size_t at = i;
        uint32_t cp = NextCodepoint(s, i);
        // The newline belongs to neither line, and a newline at the very end produces a final
        // empty line.
        if (cp == '\n') {
            lines.push_back({lineBegin, at, width});
            lineBegin = i;
            width = 0;
            lastBreak = std::string_view::npos;
            continue;
        }
        if (cp == '\r') continue;
        float adv = Advance(cp, size);
        // A space is remembered as a break but does not itself cause a wrap, so spaces may run
        // past the edge; the trimming at the end removes them from the line.
        if (IsSpace(cp)) {
            lastBreak = at;
            widthAtBreak = width;
        } else if (wrapWidth > 0 && width + adv > wrapWidth && at > lineBegin) {
            if (lastBreak != std::string_view::npos && lastBreak > lineBegin) {
                lines.push_back({lineBegin, lastBreak, widthAtBreak});
                // Skip the spaces at the break; the next line starts at the word.
                size_t next = lastBreak;
                while (next < s.size() && IsSpace(static_cast<unsigned char>(s[next]))) ++next;
                lineBegin = next;
                // The part of the word already read moves to the new line, so it is measured
                // again; the current glyph is added below. With advances of 10 and a wrap width of
                // 50, "aa bbb" overflows at the third b: the first line is "aa" with width 20, and
                // the second restarts at 20 and grows to 30.
                width = Width(s.substr(next, at - next), size);
            } else {
                // A word longer than the line breaks where it overflows.
                lines.push_back({lineBegin, at, width});
                // The test at > lineBegin leaves at least one character on a line, so a width
                // narrower than a glyph still makes progress.
                lineBegin = at;
                width = 0;
            }
            lastBreak = std::string_view::npos;
        }
        width += adv;
    }
    // The remainder is pushed even when empty, so the result has at least one line.
    lines.push_back({lineBegin, s.size(), width});
    // Trailing spaces take no room for alignment.
    for (Line& l : lines) {
        while (l.end > l.begin && IsSpace(static_cast<unsigned char>(s[l.end - 1]))) {
            --l.end;
            l.width -= Advance(' ', size);
        }
    }
}

// The width is that of the widest line after trimming. An empty string still measures one line
// high.
engine::Vector2 Font::Measure(std::string_view s, float size, float wrapWidth) const {
    auto lines = Layout(s, size, wrapWidth);
    float w = 0;
    for (const Line& l : lines) w = std::max(w, l.width);
    return {w, LineHeight(size) * lines.size()};
}

float Font::FitSize(std::string_view s, float size, float minSize, engine::Vector2 room) const {
    // The widest word at 1 px scales with the size, so the width gives a bound at once; the
    // height then steps down with the lines the wrapping makes.
    float widest = 0;
    for (size_t begin = 0; begin < s.size();) {
        size_t end = begin;
        while (end < s.size() && !IsSpace(static_cast<unsigned char>(s[end])) && s[end] != '\n') ++end;
        // Measuring at size 1 gives a width per pixel of font size, which makes the bound below a
        // single division.
        widest = std::max(widest, Width(s.substr(begin, end - begin), 1.0f));
        begin = end + 1;
    }
    // The factor 0.999 keeps rounding from pushing the widest word over the edge. A word 5 wide at
    // size 1 in a room of 100 gives 19.98.
    if (widest > 0) size = std::min(size, room.x / widest * 0.999f);
    // Each step takes off 5 percent, so 20 is followed by 19 and 18.05. If no size above minSize
    // fits, minSize is returned whether or not the text fits at that size.
    for (; size > minSize; size *= 0.95f)
        if (Measure(s, size, room.x).y <= room.y) return size;
    return minSize;
}

// Returns the atlas for a size, building it on first use: pack the glyphs, flip the rows, upload
// the texture. Later calls that round to the same pixel size find it in the map.
Font::Face& Font::FaceFor(float size) {
    int px = FaceSizeFor(size);
    auto found = impl_->faces.find(px);
    if (found != impl_->faces.end()) return found->second;

    Face& f = impl_->faces[px];
    f.pixelSize = px;
    std::vector<int> extras;
    // Symbols the font lacks are left out, so Face::Index sends them to '?'.
    for (int cp : kExtraCodepoints)
        if (impl_->HasGlyph(cp)) extras.push_back(cp);
    const int latin = 256 - 32;
    const int count = latin + static_cast<int>(extras.size());
    // Small faces are rasterised at twice the resolution in both directions, which smooths glyphs
    // drawn at fractional positions.
    const int oversample = px < 24 ? 2 : 1;
    // Area estimate with room to spare; grows until everything fits.
    float cell = (px * 1.25f + 2) * (px * 1.25f + 2) * oversample;
    // At 16 px a cell counts as 22 * 22 * 2 = 968 pixels. With all 28 extras there are 252 glyphs,
    // about 268,000 pixels with the margin, just over 512 * 512, so the side starts at 1024.
    int side = 128;
    while (static_cast<float>(side) * side < cell * count * 1.1f) side *= 2;
    f.chars.resize(count);
    std::vector<unsigned char> pixels;
    // Each attempt packs everything again into a cleared image of twice the side, overwriting the
    // glyph records. Growth ends at 4096.
    for (;; side *= 2) {
        f.width = side;
        f.height = side;
        pixels.assign(static_cast<size_t>(side) * side, 0);
        stbtt_pack_context pc;
        // Stride 0 means tightly packed rows. The padding of 1 pixel keeps linear filtering from
        // picking up neighbouring glyphs.
        if (!stbtt_PackBegin(&pc, pixels.data(), side, side, 0, 1, nullptr))
            throw std::runtime_error("font pack");
        stbtt_PackSetOversampling(&pc, oversample, oversample);
        stbtt_pack_range ranges[2] = {};
        // STBTT_POINT_SIZE makes the number an em size, matching Impl::Scale; a plain number would
        // mean ascent-to-descent height, and glyphs would not fit their advances.
        ranges[0].font_size = STBTT_POINT_SIZE(static_cast<float>(px));
        ranges[0].first_unicode_codepoint_in_range = 32;
        ranges[0].num_chars = latin;
        ranges[0].chardata_for_range = f.chars.data();
        ranges[1].font_size = STBTT_POINT_SIZE(static_cast<float>(px));
        ranges[1].array_of_unicode_codepoints = extras.data();
        ranges[1].num_chars = static_cast<int>(extras.size());
        // The extras are stored directly after the Latin block; the indices recorded in extraIndex
        // rely on this offset.
        ranges[1].chardata_for_range = f.chars.data() + latin;
        // Without extras the second range is empty, so only the first is passed.
        int ok = stbtt_PackFontRanges(&pc, impl_->data.data(), 0, ranges, extras.empty() ? 1 : 2);
        stbtt_PackEnd(&pc);
        if (ok || side >= 4096) break;
    }
    for (size_t k = 0; k < extras.size(); ++k) f.extraIndex[extras[k]] = latin + static_cast<int>(k);

    // Rows flipped so that v grows upwards like the rest of the UI.
    std::vector<unsigned char> flipped(pixels.size());
    for (int y = 0; y < side; ++y)
        std::copy_n(&pixels[static_cast<size_t>(y) * side], side,
                    &flipped[static_cast<size_t>(side - 1 - y) * side]);
    glGenTextures(1, &f.texture);
    glBindTexture(GL_TEXTURE_2D, f.texture);
    // The image has one byte per pixel and no padding between rows. The setting stays in the GL
    // state afterwards.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, side, side, 0, GL_RED, GL_UNSIGNED_BYTE, flipped.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Coverage becomes alpha under white, so the batch's vertex colour tints it.
    const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, swizzle[0]);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, swizzle[1]);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, swizzle[2]);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, swizzle[3]);
    return f;
}

void Font::Draw(SpriteBatch& batch, const engine::Rect& rect, std::string_view s, const TextStyle& style) {
    if (s.empty() || style.size <= 0 || style.color.a <= 0) return;
    Face& face = FaceFor(style.size);
    // Brings atlas measurements to the requested size: 100 is drawn from the 104 px face with k of
    // about 0.96.
    const float k = style.size / face.pixelSize;  // face pixels to screen pixels
    std::vector<Line>& lines = drawLines_;
    Layout(s, style.size, style.wrap ? rect.width : 0, lines);
    float lineHeight = LineHeight(style.size) * style.lineSpacing;
    float total = lineHeight * lines.size();
    // top is the upper edge of the whole block, from which the lines are counted down.
    float top = style.vertical == TextVAlign::Top      ? rect.yMax()
                : style.vertical == TextVAlign::Bottom ? rect.yMin() + total
                                                       : rect.center().y + total / 2;
    float ascent = Ascent(style.size);
    // Extra spacing is shared out around the glyphs, as a line box would.
    float lead = (lineHeight - LineHeight(style.size)) / 2;
    for (size_t n = 0; n < lines.size(); ++n) {
        const Line& l = lines[n];
        float baseline = top - lineHeight * n - lead - ascent;
        // A line that sticks out by more than half a pixel is dropped whole; glyphs are not cut.
        if (style.clipVertical &&
            (baseline + ascent > rect.yMax() + 0.5f || baseline - (lineHeight - ascent) < rect.yMin() - 0.5f))
            continue;
        float x = style.horizontal == TextHAlign::Left    ? rect.xMin()
                  : style.horizontal == TextHAlign::Right ? rect.xMax() - l.width
                                                          : rect.center().x - l.width / 2;
        // Whole pixels keep small text crisp.
        float penX = std::round(x);
        float baseY = std::round(baseline);
        for (size_t i = l.begin; i < l.end;) {
            uint32_t cp = NextCodepoint(s, i);
            const stbtt_packedchar& g = face.chars[face.Index(cp)];
            if (!IsSpace(cp)) {
                // The offsets run from the pen to the glyph's edges in atlas pixels, so k scales
                // them. yoff2 is the lower edge in stb's downward y and therefore gives y0.
                float x0 = penX + g.xoff * k, x1 = penX + g.xoff2 * k;
                float y0 = baseY - g.yoff2 * k, y1 = baseY - g.yoff * k;  // y up on screen
                float u0 = g.x0 / static_cast<float>(face.width), u1 = g.x1 / static_cast<float>(face.width);
                // The rows were flipped before upload, so the glyph's bottom row y1 becomes the
                // smaller v.
                float v0 = 1.0f - g.y1 / static_cast<float>(face.height);
                float v1 = 1.0f - g.y0 / static_cast<float>(face.height);
                batch.Quad({x0, y0, x1 - x0, y1 - y0}, {u0, v0, u1 - u0, v1 - v0}, style.color, face.texture);
            }
            // The pen moves by the unrounded advance, so a line comes out as long as Layout
            // measured it.
            penX += Advance(cp, style.size);
        }
    }
}

// Draws one line without wrapping or alignment. The baseline is rounded here, while x is used as
// given. A newline draws nothing but still takes the room that advance gives it.
void Font::DrawRun(SpriteBatch& batch, float x, float baseline, std::string_view s, float size,
                   engine::Color color, const std::function<float(uint32_t)>& advance) {
    if (s.empty() || size <= 0 || color.a <= 0) return;
    Face& face = FaceFor(size);
    const float k = size / face.pixelSize;
    const float baseY = std::round(baseline);
    float penX = x;
    for (size_t i = 0; i < s.size();) {
        uint32_t cp = NextCodepoint(s, i);
        float room = advance(cp);
        if (!IsSpace(cp) && cp != '\n') {
            const stbtt_packedchar& g = face.chars[face.Index(cp)];
            // A glyph wider than its room (bold faces against a regular layout) is narrowed
            // a little so that neighbours do not run into each other.
            const float own = Advance(cp, size);
            // Narrowing stops at 0.8. A glyph 10 wide in a room of 9 is scaled by 0.9; in a room
            // of 7 it is drawn 8 wide and overhangs by half a pixel on either side.
            const float squeeze = own > room && own > 0 ? std::max(0.8f, room / own) : 1.0f;
            // Centres the glyph in its room: one 8 wide in a room of 10 starts 1 pixel in.
            float glyphX = penX + (room - own * squeeze) / 2;
            // The left edge snaps to a whole pixel and the right edge follows from the width, so a
            // letter keeps the same width wherever it falls in the line.
            float x0 = std::round(glyphX + g.xoff * k * squeeze), x1 = x0 + (g.xoff2 - g.xoff) * k * squeeze;
            float y0 = baseY - g.yoff2 * k, y1 = baseY - g.yoff * k;
            float u0 = g.x0 / static_cast<float>(face.width), u1 = g.x1 / static_cast<float>(face.width);
            float v0 = 1.0f - g.y1 / static_cast<float>(face.height);
            float v1 = 1.0f - g.y0 / static_cast<float>(face.height);
            batch.Quad({x0, y0, x1 - x0, y1 - y0}, {u0, v0, u1 - u0, v1 - v0}, color, face.texture);
        }
        // Moves on by the caller's room, not the glyph's own width, so the run ends where the
        // caller measured it.
        penX += room;
    }
}

}  // namespace render

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "platform/engine/JpegCheck.h"
#include "platform/engine/Texture2D.h"

// Test images are written independently of the code under test.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#define STBI_WRITE_NO_STDIO
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#endif
#include "stb_image_write.h"
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

using engine::Color;
using engine::Texture2D;
using engine::TextureFormat;

namespace {

using Bytes = std::vector<uint8_t>;

// Callback for the stb writers, which may deliver a file in several pieces. Each piece is added to
// the end of the Bytes passed as context, so that vector must start empty and outlive the write.
void Append(void* context, void* data, int size) {
    auto* out = static_cast<Bytes*>(context);
    auto* b = static_cast<uint8_t*>(data);
    out->insert(out->end(), b, b + size);
}

// `pixels` top row first, as image files store them.
Bytes Png(int w, int h, int channels, const Bytes& pixels) {
    Bytes out;
    stbi_write_png_to_func(Append, &out, w, h, channels, pixels.data(), w * channels);
    return out;
}

// JPEG is lossy even at quality 95, so decoded colours have to be compared with a tolerance.
Bytes Jpeg(int w, int h, const Bytes& rgb) {
    Bytes out;
    stbi_write_jpg_to_func(Append, &out, w, h, 3, rgb.data(), 95);
    return out;
}

// The length of the pixel list sets the channel count, which must match the one given to the
// writer: Solid(8, 8, {1, 2, 3, 4}) gives 8 × 8 × 4 = 256 bytes.
Bytes Solid(int w, int h, std::initializer_list<uint8_t> pixel) {
    Bytes out;
    for (int i = 0; i < w * h; ++i) out.insert(out.end(), pixel);
    return out;
}

// A 2 × 2 texture as the cache loader creates it, with a known pixel to see it is untouched.
Texture2D Placeholder() {
    Texture2D t(2, 2);
    t.SetPixel(1, 1, Color(0, 1, 0, 1));
    return t;
}

// Takes the version read before the load. An equal version afterwards shows that nothing was
// applied, which the pixels alone could not prove.
void ExpectUnchanged(const Texture2D& t, uint64_t version) {
    EXPECT_EQ(t.width(), 2);
    EXPECT_EQ(t.height(), 2);
    EXPECT_EQ(t.format(), TextureFormat::RGBA32);
    EXPECT_EQ(t.GetPixel(1, 1), Color(0, 1, 0, 1));
    EXPECT_EQ(t.version(), version);
}

TEST(Texture2DTest, PngDecodesWithBottomLeftOrigin) {
    // 3 × 2, top row red green blue, bottom row white, black and half-transparent grey.
    const Bytes pixels = {255, 0,   0,   255, 0, 255, 0, 255, 0,   0,   255, 255,
                          255, 255, 255, 255, 0, 0,   0, 255, 128, 128, 128, 128};
    Texture2D t = Placeholder();
    const uint64_t before = t.version();
    ASSERT_TRUE(t.LoadImage(Png(3, 2, 4, pixels)));
    EXPECT_EQ(t.width(), 3);
    EXPECT_EQ(t.height(), 2);
    EXPECT_EQ(t.format(), TextureFormat::RGBA32);
    EXPECT_GT(t.version(), before);  // applied
    // The file's top row becomes y = 1 in a texture two rows high, so red is at (0, 1) and white,
    // the first pixel of the file's bottom row, at (0, 0).
    EXPECT_EQ(t.GetPixel(0, 1), Color(1, 0, 0, 1));
    EXPECT_EQ(t.GetPixel(2, 1), Color(0, 0, 1, 1));
    EXPECT_EQ(t.GetPixel(0, 0), Color(1, 1, 1, 1));
    Color grey = t.GetPixel(2, 0);
    EXPECT_NEAR(grey.r, 128 / 255.0f, 1e-6);
    EXPECT_NEAR(grey.a, 128 / 255.0f, 1e-6);
    // Raw rows are stored bottom first.
    EXPECT_EQ(t.data()[0], 255);  // white
    EXPECT_EQ(t.data()[4], 0);    // black
}

TEST(Texture2DTest, FormatFollowsTheImagesChannels) {
    struct Case {
        int channels;
        TextureFormat format;
        Color expected;
    };
    // Grey is spread over red, green and blue. Files with an alpha channel (2 or 4 channels)
    // become RGBA32, the others RGB24 with alpha read as 1.
    const Case cases[] = {
        {1, TextureFormat::RGB24, Color(0.2f, 0.2f, 0.2f, 1)},
        {2, TextureFormat::RGBA32, Color(0.2f, 0.2f, 0.2f, 0.6f)},
        {3, TextureFormat::RGB24, Color(0.2f, 0.4f, 0.6f, 1)},
        {4, TextureFormat::RGBA32, Color(0.2f, 0.4f, 0.6f, 0.8f)},
    };
    // Multiples of 51 are exact fifths of 255, so 51, 102, 153 and 204 read back as 0.2, 0.4, 0.6
    // and 0.8. Row channels - 1 holds the pixel for that channel count.
    const uint8_t values[4][4] = {{51}, {51, 153}, {51, 102, 153}, {51, 102, 153, 204}};
    for (const auto& c : cases) {
        Bytes pixels;
        for (int i = 0; i < 4 * 4; ++i)
            pixels.insert(pixels.end(), values[c.channels - 1], values[c.channels - 1] + c.channels);
        Texture2D t = Placeholder();
        ASSERT_TRUE(t.LoadImage(Png(4, 4, c.channels, pixels))) << c.channels;
        EXPECT_EQ(t.format(), c.format) << c.channels;
        EXPECT_EQ(t.bytesPerPixel(), c.format == TextureFormat::RGBA32 ? 4 : 3);
        Color p = t.GetPixel(3, 3);
        EXPECT_NEAR(p.r, c.expected.r, 1e-6) << c.channels;
        EXPECT_NEAR(p.g, c.expected.g, 1e-6) << c.channels;
        EXPECT_NEAR(p.b, c.expected.b, 1e-6) << c.channels;
        EXPECT_NEAR(p.a, c.expected.a, 1e-6) << c.channels;
    }
}

TEST(Texture2DTest, JpegDecodesToRgb) {
    // A 400 × 192 tile image, as the promotion icons are: orange top half, blue bottom half.
    Bytes rgb;
    for (int y = 0; y < 192; ++y)
        for (int x = 0; x < 400; ++x) {
            if (y < 96)
                rgb.insert(rgb.end(), {230, 120, 20});
            else
                rgb.insert(rgb.end(), {20, 60, 200});
        }
    Texture2D t = Placeholder();
    ASSERT_TRUE(t.LoadImage(Jpeg(400, 192, rgb)));
    EXPECT_EQ(t.width(), 400);
    EXPECT_EQ(t.height(), 192);
    EXPECT_EQ(t.format(), TextureFormat::RGB24);
    // With the flip, y = 150 is image row 191 - 150 = 41, in the orange half, and y = 40 is row
    // 151, in the blue half.
    Color top = t.GetPixel(200, 150), bottom = t.GetPixel(200, 40);
    EXPECT_NEAR(top.r, 230 / 255.0f, 0.03f);
    EXPECT_NEAR(top.g, 120 / 255.0f, 0.03f);
    EXPECT_NEAR(bottom.b, 200 / 255.0f, 0.03f);
    EXPECT_EQ(top.a, 1.0f);
}

// Overwrites the width and height of a PNG's header (stb does not check the CRC, so the
// decoder sees exactly what a hostile file would claim).
Bytes WithClaimedSize(Bytes png, uint32_t w, uint32_t h) {
    // Width starts at byte 16 and height at byte 20, after the 8-byte signature and the chunk's
    // length and type, both big-endian. For 9000, which is 0x2328, the last two steps write 0x23
    // and 0x28. The array is taken by value, so the caller's file stays intact.
    for (int i = 0; i < 4; ++i) {
        png[16 + i] = static_cast<uint8_t>(w >> (24 - 8 * i));
        png[20 + i] = static_cast<uint8_t>(h >> (24 - 8 * i));
    }
    return png;
}

// `png` with a text chunk after the header whose length field claims `length` bytes.
Bytes ChunkClaiming(const Bytes& png, uint32_t length) {
    Bytes out(png.begin(), png.begin() + 33);  // signature and IHDR
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(length >> (24 - 8 * i)));
    for (char c : std::string("tEXtComment")) out.push_back(static_cast<uint8_t>(c));
    out.insert(out.end(), png.begin() + 33, png.end());
    return out;
}

TEST(Texture2DTest, BadBytesAreRefusedAndLeaveTheTextureAlone) {
    const Bytes png = Png(8, 8, 4, Solid(8, 8, {1, 2, 3, 4}));
    const Bytes jpeg = Jpeg(16, 16, Solid(16, 16, {9, 9, 9}));
    Bytes bmp;
    stbi_write_bmp_to_func(Append, &bmp, 4, 4, 3, Solid(4, 4, {5, 5, 5}).data());
    std::mt19937 rng(7);
    Bytes noise(4096);
    for (auto& b : noise) b = static_cast<uint8_t>(rng());
    Bytes corrupt = png;
    for (size_t i = 40; i < corrupt.size() - 12; ++i) corrupt[i] ^= 0x5a;  // image data scrambled

    struct Case {
        const char* name;
        Bytes bytes;
    };
    const Case cases[] = {
        {"empty", {}},
        {"noise", noise},
        {"text", Bytes{'<', 'h', 't', 'm', 'l', '>'}},
        {"png header only", Bytes(png.begin(), png.begin() + 33)},
        {"truncated png", Bytes(png.begin(), png.begin() + static_cast<long>(png.size() / 2))},
        {"corrupt png data", corrupt},
        {"truncated jpeg", Bytes(jpeg.begin(), jpeg.begin() + 40)},
        {"bmp (not decoded)", bmp},
        {"side over the limit", WithClaimedSize(png, 9000, 16)},
        {"pixels over the limit", WithClaimedSize(png, 8000, 8000)},
        {"huge claim", WithClaimedSize(png, 0x7fffffff, 0x7fffffff)},
        {"zero size", WithClaimedSize(png, 0, 8)},
        // Found by the image fuzz target: a text chunk claiming 1 GiB, which the decoder would have
        // allocated before reading it.
        {"a chunk claiming 1 GiB", ChunkClaiming(png, 0x3e33414c)},
    };
    for (const auto& c : cases) {
        Texture2D t = Placeholder();
        const uint64_t version = t.version();
        EXPECT_FALSE(t.LoadImage(c.bytes)) << c.name;
        ExpectUnchanged(t, version);
    }
    // And the intact files decode.
    Texture2D ok = Placeholder();
    EXPECT_TRUE(ok.LoadImage(png));
    EXPECT_TRUE(ok.LoadImage(jpeg));
}

// Chunk boundaries are the file's choice: an empty IDAT first (which tripped an older decoder
// into undefined behaviour) and the image data split over many chunks decode as one.
TEST(Texture2DTest, PngImageDataSplitOverChunksDecodes) {
    const Bytes png = Png(8, 8, 4, Solid(8, 8, {10, 200, 30, 255}));
    // The chunks after the signature: length, type, data, CRC.
    size_t idat = 8;
    while (idat + 8 <= png.size() && std::string(png.begin() + static_cast<long>(idat) + 4,
                                                 png.begin() + static_cast<long>(idat) + 8) != "IDAT")
        idat += 12 + (size_t{png[idat]} << 24 | size_t{png[idat + 1]} << 16 | size_t{png[idat + 2]} << 8 |
                      png[idat + 3]);
    ASSERT_LT(idat + 8, png.size());
    // An empty IDAT chunk, CRC included (the CRC of the type alone).
    const Bytes empty = {0, 0, 0, 0, 'I', 'D', 'A', 'T', 0x35, 0xAF, 0x06, 0x1E};
    Bytes split(png.begin(), png.begin() + static_cast<long>(idat));
    split.insert(split.end(), empty.begin(), empty.end());
    split.insert(split.end(), png.begin() + static_cast<long>(idat), png.end());
    Texture2D t = Placeholder();
    ASSERT_TRUE(t.LoadImage(split));
    EXPECT_EQ(t.width(), 8);
    EXPECT_EQ(t.GetPixel(3, 3), Color(10 / 255.0f, 200 / 255.0f, 30 / 255.0f, 1));
}

TEST(Texture2DTest, DecodeLimitsAreCheckedBeforeDecoding) {
    const Bytes png = Png(64, 48, 3, Solid(64, 48, {10, 20, 30}));
    const Bytes jpeg = Jpeg(64, 48, Solid(64, 48, {10, 20, 30}));
    struct Case {
        int maxSide;
        int64_t maxPixels;
        bool accepted;
    };
    // The images have 64 × 48 = 3072 pixels. Both limits are inclusive: 64 and 3072 pass, 63 or
    // 3071 refuse. The last row has pixels to spare but caps the side at 48, which shows that the
    // longer side is checked and not just the height.
    const Case cases[] = {
        {64, 64 * 48, true},
        {63, 64 * 48, false},
        {64, 64 * 48 - 1, false},
        {48, 1 << 20, false},
    };
    for (const Bytes* file : {&png, &jpeg}) {
        for (const auto& c : cases) {
            Texture2D t = Placeholder();
            const uint64_t version = t.version();
            EXPECT_EQ(t.LoadImage(*file, {c.maxSide, c.maxPixels}), c.accepted)
                << c.maxSide << " " << c.maxPixels;
            if (!c.accepted) ExpectUnchanged(t, version);
        }
    }
}

// Returns the index of the 0xFF byte, or b.size() if the pair is absent, so callers must test the
// result before indexing with it. It scans raw bytes without following segments and takes the
// first match.
size_t FindMarker(const Bytes& b, uint8_t marker) {
    for (size_t i = 0; i + 1 < b.size(); ++i)
        if (b[i] == 0xFF && b[i + 1] == marker) return i;
    return b.size();
}

TEST(Texture2DTest, JpegHuffmanTablesWithTooManySymbolsAreRefused) {
    const Bytes jpeg = Jpeg(16, 16, Solid(16, 16, {200, 100, 50}));
    ASSERT_TRUE(engine::JpegTablesAreSafe(jpeg));
    const size_t dht = FindMarker(jpeg, 0xC4);
    ASSERT_LT(dht, jpeg.size());

    // Counts of the first table summing to 4080: the decoder would write far past its tables.
    Bytes overfull = jpeg;
    // The 16 counts start 5 bytes after the marker's 0xFF: 2 bytes of marker, 2 of length, 1 of
    // table class and number. 16 × 255 = 4080, where a table may hold 256 symbols.
    for (int i = 0; i < 16; ++i) overfull[dht + 5 + i] = 0xFF;
    EXPECT_FALSE(engine::JpegTablesAreSafe(overfull));
    Texture2D t = Placeholder();
    const uint64_t version = t.version();
    EXPECT_FALSE(t.LoadImage(overfull));
    ExpectUnchanged(t, version);
    // The decoder skips fill bytes before the start marker as well.
    Bytes padded = {0xFF, 0xFF};
    padded.insert(padded.end(), overfull.begin(), overfull.end());
    // The table now sits two bytes further on; a check that insisted on the start marker at byte 0
    // would miss it.
    EXPECT_FALSE(engine::JpegTablesAreSafe(padded));
    EXPECT_FALSE(t.LoadImage(padded));
    ExpectUnchanged(t, version);

    // A file cut inside the counts reads as zeros beyond its end, as the decoder reads it.
    Bytes cut(jpeg.begin(), jpeg.begin() + static_cast<long>(dht) + 5 + 3);
    // Only three counts are left in the file. Each 0x90 adds 144, so three or two of them exceed
    // 256 while a single one fits.
    cut[dht + 5] = cut[dht + 6] = cut[dht + 7] = 0x90;  // 432 symbols
    EXPECT_FALSE(engine::JpegTablesAreSafe(cut));
    cut[dht + 7] = 0x00;  // 288
    EXPECT_FALSE(engine::JpegTablesAreSafe(cut));
    cut[dht + 6] = 0x00;  // 144
    EXPECT_TRUE(engine::JpegTablesAreSafe(cut));

    // Tables may also come between scans (progressive files): one after the scan data counts too.
    const size_t eoi = FindMarker(jpeg, 0xD9);
    ASSERT_LT(eoi, jpeg.size());
    // Drops the end marker, so the added table directly follows the scan data.
    Bytes late(jpeg.begin(), jpeg.begin() + static_cast<long>(eoi));
    // The last two counts are 0x80 and 0x81: 128 + 129 = 257, one symbol too many.
    const Bytes table = {0xFF, 0xC4, 0x00, 0x13, 0x10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x80, 0x81};
    late.insert(late.end(), table.begin(), table.end());
    EXPECT_FALSE(engine::JpegTablesAreSafe(late));
    // 128 + 1 = 129 symbols fit, so the refusal above came from the count and not from where the
    // table stands.
    late.back() = 0x01;
    EXPECT_TRUE(engine::JpegTablesAreSafe(late));

    // Not a JPEG: left to the decoder.
    EXPECT_TRUE(engine::JpegTablesAreSafe(Png(2, 2, 3, Solid(2, 2, {1, 2, 3}))));
    // True means only that no oversized table was found, not that the bytes are an image:
    // LoadImage still refuses empty input.
    EXPECT_TRUE(engine::JpegTablesAreSafe(Bytes{}));
}

TEST(Texture2DTest, EncodeToPngRoundTrips) {
    Texture2D t(5, 3, TextureFormat::RGBA32);
    // Over 5 × 3 pixels x / 4, y / 2 and (x + y) / 6 each run from 0 to 1, so a swapped channel or
    // a flipped row would change the result.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) t.SetPixel(x, y, Color(x / 4.0f, y / 2.0f, 0.5f, (x + y) / 6.0f));
    Bytes png = t.EncodeToPNG();
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(png[1], 'P');
    Texture2D back(2, 2);
    ASSERT_TRUE(back.LoadImage(png));
    EXPECT_EQ(back.width(), 5);
    EXPECT_EQ(back.height(), 3);
    // Exact equality can be asked for because PNG is lossless and t already holds its colours
    // rounded to bytes.
    EXPECT_EQ(back.GetPixels(), t.GetPixels());

    Texture2D rgb(4, 4, TextureFormat::RGB24);
    rgb.SetPixel(0, 3, Color(1, 0, 0));
    Texture2D rgbBack(2, 2);
    ASSERT_TRUE(rgbBack.LoadImage(rgb.EncodeToPNG()));
    EXPECT_EQ(rgbBack.format(), TextureFormat::RGB24);
    // Had writing and reading disagreed on the row order, red would have come back at (0, 0).
    EXPECT_EQ(rgbBack.GetPixel(0, 3), Color(1, 0, 0, 1));
    EXPECT_EQ(rgbBack.GetPixel(0, 0), Color(0, 0, 0, 1));
}

TEST(Texture2DTest, PixelAccessClampsAndRounds) {
    Texture2D t(4, 2, TextureFormat::RGB24);
    EXPECT_EQ(t.data().size(), 4u * 2u * 3u);
    // Channels are clamped to 0..1 before they become bytes, so 2 is stored as 255 and -1 as 0;
    // 0.5 × 255 = 127.5 rounds up.
    t.SetPixel(3, 1, Color(2.0f, -1.0f, 0.5f, 0.0f));
    Color c = t.GetPixel(3, 1);
    EXPECT_EQ(c.r, 1.0f);
    EXPECT_EQ(c.g, 0.0f);
    EXPECT_NEAR(c.b, 128 / 255.0f, 1e-6);  // 0.5 rounds to 128
    EXPECT_EQ(c.a, 1.0f);                  // RGB24 has no alpha
    EXPECT_EQ(t.GetPixel(10, 10), c);      // reads clamp to the edge
    EXPECT_EQ(t.GetPixel(-5, -5), Color(0, 0, 0, 1));
    t.SetPixel(4, 0, Color(1, 1, 1));  // outside: ignored
    // Writes do not clamp as reads do: a clamped write here would turn (0, 0) white and fail the
    // loop below.
    t.SetPixel(-1, 0, Color(1, 1, 1));
    for (int x = 0; x < 3; ++x) EXPECT_EQ(t.GetPixel(x, 0), Color(0, 0, 0, 1));

    // A 4 × 2 texture needs exactly 8 colours, so 7 are refused.
    std::vector<Color> wrong(7, Color::white());
    EXPECT_FALSE(t.SetPixels(wrong));
    std::vector<Color> all(8, Color(0, 0, 1, 1));
    EXPECT_TRUE(t.SetPixels(all));
    EXPECT_EQ(t.GetPixels(), all);

    // Apply raises the version even when no pixel has changed since the last call.
    const uint64_t v = t.version();
    t.Apply();
    EXPECT_EQ(t.version(), v + 1);
}

TEST(Texture2DTest, ConstructorClampsSizes) {
    // Zero and negative sides are raised to 1, so even this texture has a pixel to read.
    Texture2D none(0, -3);
    EXPECT_EQ(none.width(), 1);
    EXPECT_EQ(none.height(), 1);
    Texture2D wide(1 << 20, 1, TextureFormat::RGB24, true);
    EXPECT_EQ(wide.width(), Texture2D::kMaxSide);
    EXPECT_TRUE(wide.mipChain());
    // RGB24 stores no alpha, so a fresh pixel reads as opaque black.
    EXPECT_EQ(wide.GetPixel(0, 0), Color(0, 0, 0, 1));
    EXPECT_EQ(Texture2D(1, 1).GetPixel(0, 0), Color(0, 0, 0, 0));  // RGBA32 starts transparent
}

}  // namespace

/*
 * Stores an image as tightly packed bytes, bottom row first, and converts between those bytes and
 * float colours. Image files run top to bottom, so both loading and PNG encoding flip the rows.
 * Loading raises the version itself, while the pixel setters leave that to the caller's Apply,
 * which lets many writes count as one change.
 */
#include "platform/engine/Texture2D.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "platform/engine/ImageDecoder.h"
#include "platform/engine/JpegCheck.h"

// stb writes the PNGs the game makes (screenshots, EncodeToPNG); pictures are decoded by
// ImageDecoder. Static so that another library's copy cannot clash.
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

namespace engine {

namespace {
uint8_t ToByte(float v) {
    if (!(v > 0)) return 0;  // also NaN
    if (v >= 1) return 255;
    // Rounds half away from zero as lround does: the sum is exact in double.
    return static_cast<uint8_t>(static_cast<double>(v * 255.0f) + 0.5);
}
}  // namespace

// The buffer size is computed from the clamped width, height and format, so these members must
// stay declared before pixels_. The pixels start at zero, which is transparent black in RGBA32 and
// black in RGB24.
Texture2D::Texture2D(int width, int height, TextureFormat format, bool mipChain)
    : width_(std::clamp(width, 1, kMaxSide)),
      height_(std::clamp(height, 1, kMaxSide)),
      format_(format),
      mipChain_(mipChain),
      pixels_(static_cast<size_t>(width_) * height_ * bytesPerPixel(), 0) {}

size_t Texture2D::Offset(int x, int y) const {
    // Widened to size_t before multiplying so that large images don't overflow an int. In an RGB24
    // image 4 pixels wide, pixel (1, 2) starts at (2 * 4 + 1) * 3 = 27.
    return (static_cast<size_t>(y) * width_ + x) * bytesPerPixel();
}

Color Texture2D::GetPixel(int x, int y) const {
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    const uint8_t* p = &pixels_[Offset(x, y)];
    float a = format_ == TextureFormat::RGBA32 ? p[3] / 255.0f : 1.0f;
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, a};
}

void Texture2D::SetPixel(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    uint8_t* p = &pixels_[Offset(x, y)];
    p[0] = ToByte(c.r);
    p[1] = ToByte(c.g);
    p[2] = ToByte(c.b);
    if (format_ == TextureFormat::RGBA32) p[3] = ToByte(c.a);
}

// Row by row is the order of the pixel bytes, so both walk them straight through.
std::vector<Color> Texture2D::GetPixels() const {
    const size_t count = static_cast<size_t>(width_) * height_, bpp = bytesPerPixel();
    const bool alpha = format_ == TextureFormat::RGBA32;
    std::vector<Color> out(count);
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* p = &pixels_[i * bpp];
        out[i] = {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, alpha ? p[3] / 255.0f : 1.0f};
    }
    return out;
}

bool Texture2D::SetPixels(std::span<const Color> colors) {
    // Checked before the first write, so a wrong count leaves the image untouched.
    if (colors.size() != static_cast<size_t>(width_) * height_) return false;
    const size_t bpp = bytesPerPixel();
    const bool alpha = format_ == TextureFormat::RGBA32;
    for (size_t i = 0; i < colors.size(); ++i) {
        uint8_t* p = &pixels_[i * bpp];
        p[0] = ToByte(colors[i].r);
        p[1] = ToByte(colors[i].g);
        p[2] = ToByte(colors[i].b);
        if (alpha) p[3] = ToByte(colors[i].a);
    }
    return true;
}

bool Texture2D::LoadImage(std::string_view bytes) {
    // Views the same bytes as unsigned without copying them, and goes through the overload with
    // the default limits.
    return LoadImage(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

bool Texture2D::LoadImage(std::span<const uint8_t> bytes, const DecodeLimits& limits) {
    if (bytes.empty() || bytes.size() > static_cast<size_t>(INT_MAX)) return false;
    // A cheap walk over the JPEG markers first: tables no decoder should see are refused here.
    if (!JpegTablesAreSafe(bytes)) return false;
    std::optional<ImageDecoder::Image> image =
        ImageDecoder::Decode(bytes, {limits.maxSide, limits.maxPixels});
    if (!image) return false;
    const int w = image->width, h = image->height, wanted = image->channels;
    const bool alpha = wanted == 4;
    // The flipped rows go into a local buffer, and the members are replaced only after decoding
    // has succeeded. That is what keeps the old picture intact on every failing return above.
    std::vector<uint8_t> pixels(image->pixels.size());
    // The row length follows the decoded channel count, not the texture's present format, which
    // may differ until the members are replaced below.
    const size_t row = static_cast<size_t>(w) * wanted;
    for (int y = 0; y < h; ++y)  // file rows run top to bottom
        std::memcpy(&pixels[static_cast<size_t>(h - 1 - y) * row],
                    image->pixels.data() + static_cast<size_t>(y) * row, row);

    width_ = w;
    height_ = h;
    format_ = alpha ? TextureFormat::RGBA32 : TextureFormat::RGB24;
    pixels_ = std::move(pixels);
    // Raises the version, so the renderer uploads the new picture without a further call.
    Apply();
    return true;
}

std::vector<uint8_t> Texture2D::EncodeToPNG() const {
    const int bpp = bytesPerPixel();
    const size_t row = static_cast<size_t>(width_) * bpp;
    // A flipped copy, since encoding is const and must leave the stored rows in place. With 3
    // rows, stored row 0 becomes row 2 of the file.
    std::vector<uint8_t> flipped(pixels_.size());
    for (int y = 0; y < height_; ++y)
        std::memcpy(&flipped[static_cast<size_t>(height_ - 1 - y) * row],
                    &pixels_[static_cast<size_t>(y) * row], row);

    std::vector<uint8_t> out;
    // The writer hands its output to this callback, which appends to the vector passed as context;
    // appending keeps the result right however many pieces arrive.
    auto sink = [](void* context, void* bytes, int size) {
        auto* v = static_cast<std::vector<uint8_t>*>(context);
        auto* b = static_cast<const uint8_t*>(bytes);
        v->insert(v->end(), b, b + size);
    };
    // A zero return means failure; whatever was collected is dropped so that callers can take an
    // empty result as the sign of it.
    if (!stbi_write_png_to_func(sink, &out, width_, height_, bpp, flipped.data(), static_cast<int>(row)))
        out.clear();
    return out;
}

}  // namespace engine

#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "platform/engine/Color.h"

namespace engine {

enum class TextureFormat { RGBA32, RGB24 };
enum class FilterMode { Point, Bilinear };
enum class TextureWrapMode { Repeat, Clamp };

// An image in memory with 8 bits per channel. Pixel (0, 0) is the bottom-left one, as texture
// coordinates run; rows are stored bottom to top. Changes are seen by the renderer after
// Apply() (it re-uploads when version() changes).
class Texture2D {
public:
    // Images larger than this are refused by LoadImage before any pixel is decoded.
    static constexpr int kMaxDecodeSide = 8192;
    static constexpr int64_t kMaxDecodePixels = int64_t{4096} * 4096;
    // Sizes asked of the constructor are clamped to 1..kMaxSide.
    static constexpr int kMaxSide = 16384;

    Texture2D(int width, int height, TextureFormat format = TextureFormat::RGBA32, bool mipChain = false);

    int width() const { return width_; }
    int height() const { return height_; }
    TextureFormat format() const { return format_; }
    bool mipChain() const { return mipChain_; }
    int bytesPerPixel() const { return format_ == TextureFormat::RGBA32 ? 4 : 3; }

    FilterMode filterMode = FilterMode::Bilinear;
    TextureWrapMode wrapMode = TextureWrapMode::Repeat;

    // Coordinates outside the image are clamped to its edge. RGB24 reads alpha as 1.
    Color GetPixel(int x, int y) const;
    // Ignored outside the image. Channels are clamped to 0..1 and rounded to 8 bits.
    void SetPixel(int x, int y, Color color);
    // All pixels, row by row from the bottom-left one.
    std::vector<Color> GetPixels() const;
    // Needs exactly width × height colours; returns false (and changes nothing) otherwise.
    bool SetPixels(std::span<const Color> colors);
    // The stored bytes: bytesPerPixel() per pixel, rows bottom to top, no padding.
    std::span<const uint8_t> data() const { return pixels_; }

    // Refuses decompression bombs: checked against the file's header before decoding.
    struct DecodeLimits {
        int maxSide = kMaxDecodeSide;
        int64_t maxPixels = kMaxDecodePixels;
    };

    // Replaces size, format and pixels with a decoded PNG or JPEG (RGBA32 when the image has
    // alpha, RGB24 otherwise) and applies. The bytes may come from anywhere: ImageDecoder
    // decodes them with the system's hardened libpng and libjpeg-turbo. Undecodable bytes, other formats and
    // images over the decode limits return false and leave the texture as it was.
    bool LoadImage(std::span<const uint8_t> bytes, const DecodeLimits& limits);
    bool LoadImage(std::span<const uint8_t> bytes) { return LoadImage(bytes, DecodeLimits{}); }
    bool LoadImage(std::string_view bytes);
    // PNG file bytes of the current pixels (RGBA or RGB as stored); empty on failure.
    std::vector<uint8_t> EncodeToPNG() const;

    // Marks the pixels as changed for the renderer.
    void Apply() { ++version_; }
    uint64_t version() const { return version_; }

private:
    size_t Offset(int x, int y) const;

    int width_;
    int height_;
    TextureFormat format_;
    bool mipChain_;
    std::vector<uint8_t> pixels_;
    uint64_t version_ = 0;
};

}  // namespace engine

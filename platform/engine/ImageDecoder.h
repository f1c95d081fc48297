#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace engine {

// Decodes pictures that come from outside the game (downloaded promotion pictures and their
// cache) with the hardened decoders the system maintains: libpng and libjpeg-turbo. This file
// is the one to replace where a platform brings its own decoder (a browser's).
class ImageDecoder {
public:
    struct Limits {
        int maxSide = 0;
        int64_t maxPixels = 0;
    };

    struct Image {
        int width = 0, height = 0;
        int channels = 0;             // 3 (RGB) or 4 (RGBA, when the file has alpha)
        std::vector<uint8_t> pixels;  // rows top to bottom, as files store them, no padding
    };

    // A PNG or JPEG within `limits` (checked against the header before any pixel is decoded),
    // or nothing for anything else: other formats, damage, truncation, images over the limits.
    static std::optional<Image> Decode(std::span<const uint8_t> bytes, const Limits& limits);
};

}  // namespace engine

// The browser build's picture decoder: stb_image (Debian's libstb), as the page has neither
// libpng nor libjpeg, with the desktop's rules: PNG and JPEG only, the limits checked against
// the header before any pixel is decoded, RGB or RGBA out.
#include "platform/engine/ImageDecoder.h"

#include <cstdint>
#include <cstring>
#include <memory>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#include <stb_image.h>

#include "platform/engine/JpegCheck.h"

namespace engine {

std::optional<ImageDecoder::Image> ImageDecoder::Decode(std::span<const uint8_t> bytes,
                                                        const Limits& limits) {
    static constexpr uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    const bool png = bytes.size() >= sizeof kPng && std::memcmp(bytes.data(), kPng, sizeof kPng) == 0;
    const bool jpeg = bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
    if ((!png && !jpeg) || bytes.size() > static_cast<size_t>(INT32_MAX)) return std::nullopt;
    if (jpeg && !JpegTablesAreSafe(bytes)) return std::nullopt;  // what older stb_image trusted
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int size = static_cast<int>(bytes.size());
    int width = 0, height = 0, channels = 0;
    if (!stbi_info_from_memory(data, size, &width, &height, &channels)) return std::nullopt;
    if (width <= 0 || height <= 0 || width > limits.maxSide || height > limits.maxSide ||
        static_cast<int64_t>(width) * height > limits.maxPixels)
        return std::nullopt;
    const int wanted = channels == 2 || channels == 4 ? 4 : 3;  // alpha kept, grey expanded
    std::unique_ptr<stbi_uc, void (*)(void*)> pixels(
        stbi_load_from_memory(data, size, &width, &height, &channels, wanted), stbi_image_free);
    if (!pixels) return std::nullopt;
    Image image;
    image.width = width;
    image.height = height;
    image.channels = wanted;
    image.pixels.assign(pixels.get(), pixels.get() + static_cast<size_t>(width) * height * wanted);
    return image;
}

}  // namespace engine

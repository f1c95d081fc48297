#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace render {

// RGBA pixels read back from the framebuffer, rows top to bottom.
struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;

    const uint8_t* At(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
};

// Reads the current framebuffer (what was drawn this frame, before the swap).
Image ReadFramebuffer(int width, int height);
// Writes a PNG; false (with the reason in `error`) when the file cannot be written.
bool WritePng(const Image& image, const std::string& path, std::string* error = nullptr);

}  // namespace render

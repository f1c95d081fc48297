#include "platform/render/Screenshot.h"

#include <cerrno>
#include <cstring>

#include "platform/render/Gl.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>

namespace render {

Image ReadFramebuffer(int width, int height) {
    Image img;
    img.width = width;
    img.height = height;
    std::vector<uint8_t> bottomUp(static_cast<size_t>(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    // GL rows start at the bottom; images start at the top.
    img.rgba.resize(bottomUp.size());
    const size_t row = static_cast<size_t>(width) * 4;
    for (int y = 0; y < height; ++y)
        std::memcpy(&img.rgba[static_cast<size_t>(y) * row],
                    &bottomUp[static_cast<size_t>(height - 1 - y) * row], row);
    // The window has no use for alpha; a PNG viewer would show holes where it is below 1.
    for (size_t i = 3; i < img.rgba.size(); i += 4) img.rgba[i] = 255;
    return img;
}

bool WritePng(const Image& image, const std::string& path, std::string* error) {
    if (image.width <= 0 || image.height <= 0) {
        if (error) *error = "empty image";
        return false;
    }
    errno = 0;
    if (!stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4)) {
        if (error) *error = errno ? std::strerror(errno) : "write failed";
        return false;
    }
    return true;
}

}  // namespace render

#pragma once
#include <memory>

#include "platform/render/Gl.h"
#include "platform/render/ShaderProgram.h"

namespace render {

// An offscreen framebuffer with a colour texture and a depth buffer, for a 3D pass drawn at
// another size than the window's or kept across frames, and copied to the screen as a quad.
class RenderTarget {
public:
    RenderTarget() = default;
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    // Makes the buffers this size (only when it differs); false when the driver refuses them.
    bool Resize(int width, int height);
    void Bind() const;
    enum class Filter { Copy, Fxaa };  // FXAA smooths the edges on the way (meant for 1:1)
    // Copies the whole target into (x, y, w, h) of the framebuffer `destination`, scaled
    // linearly when the sizes differ; leaves `destination` bound.
    void CopyTo(GLuint destination, int x, int y, int w, int h, Filter filter = Filter::Copy);
    // Forgets the picture (the next user must redraw it) without freeing the buffers.
    void Invalidate() { valid_ = false; }
    void MarkValid() { valid_ = true; }

    bool valid() const { return valid_ && fbo_ != 0; }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    void Release();

    GLuint fbo_ = 0, texture_ = 0, depth_ = 0;
    GLuint vao_ = 0;
    std::unique_ptr<ShaderProgram> copy_, fxaa_;  // made on first use
    GLint copyTexture_ = -1, fxaaTexture_ = -1, fxaaTexel_ = -1;
    int width_ = 0, height_ = 0;
    bool valid_ = false;
};

}  // namespace render

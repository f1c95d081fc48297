/*
 * Keeps a colour texture and a depth renderbuffer behind one framebuffer, and draws that texture
 * over a rectangle of another framebuffer. Resize has to succeed before Bind: without buffers the
 * framebuffer name is 0, which is the window's own. The copy shader and its vertex array are made
 * on the first CopyTo and outlive later resizes. The destructor calls GL too, so the context must
 * still be current then.
 */
#include "platform/render/RenderTarget.h"

namespace render {

namespace {
// A textured quad with nothing else in its shader: on Mesa's llvmpipe it costs a third less
// than a framebuffer blit, which samples through a generic path.
const char* kCopyVertex = R"(#version 330 core
out vec2 vUv;
void main() {
    vec2 corner = vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1));
    vUv = corner;
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";
const char* kCopyFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    fragColor = texture(uTexture, vUv);
}
)";
}  // namespace

RenderTarget::~RenderTarget() {
    Release();
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

// Names return to 0, so calling this twice deletes nothing the second time.
void RenderTarget::Release() {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (texture_) glDeleteTextures(1, &texture_);
    if (depth_) glDeleteRenderbuffers(1, &depth_);
    fbo_ = texture_ = depth_ = 0;
    width_ = height_ = 0;
    valid_ = false;
}

// A rebuild leaves framebuffer 0 bound, so Bind must come after it. A zero size or a refusal
// leaves the object empty, with the old picture gone.
bool RenderTarget::Resize(int width, int height) {
    if (fbo_ && width == width_ && height == height_) return true;
    Release();
    if (width <= 0 || height <= 0) return false;
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The texture has a single level; GL's default filter expects mipmaps and would leave it
    // incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        Release();
        return false;
    }
    width_ = width;
    height_ = height;
    return true;
}

void RenderTarget::Bind() const {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
}

// The vertex array holds no attributes, but a core profile will not draw without one. Vertex ids 0
// to 3 give the corners (0,0), (1,0), (0,1), (1,1), a strip of two triangles.
void RenderTarget::CopyTo(GLuint destination, int x, int y, int w, int h) {
    if (!copy_) {
        copy_ = std::make_unique<ShaderProgram>(kCopyVertex, kCopyFragment);
        copyTexture_ = copy_->Uniform("uTexture");
        glGenVertexArrays(1, &vao_);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, destination);
    glViewport(x, y, w, h);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    copy_->Use();
    glUniform1i(copyTexture_, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
}

}  // namespace render

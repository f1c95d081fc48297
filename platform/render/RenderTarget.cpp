/*
 * Draws a 3D pass into a texture of its own size and then puts that texture on another framebuffer
 * as one quad. Resize has to succeed before Bind and CopyTo have anything to work with; the caller
 * then binds, draws and copies. The shaders and the empty vertex array of the copy are made on
 * first use and outlive a resize, while the framebuffer, colour texture and depth buffer are
 * replaced together.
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

// FXAA after Lottes' console version: where the luma of the four diagonal neighbours spans
// more than a threshold, blend along the edge's direction from two or four taps; elsewhere
// the pixel stays as it is. Five taps for most pixels, nine on edges: affordable on a software
// rasteriser at full size, where a multisampled target is not.
const char* kFxaaFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uTexture;
uniform vec2 uTexel;
out vec4 fragColor;
float Luma(vec3 c) {
    return dot(c, vec3(0.299, 0.587, 0.114));
}
void main() {
    vec3 m = texture(uTexture, vUv).rgb;
    vec3 nw = texture(uTexture, vUv + vec2(-1.0, 1.0) * uTexel).rgb;
    vec3 ne = texture(uTexture, vUv + vec2(1.0, 1.0) * uTexel).rgb;
    vec3 sw = texture(uTexture, vUv + vec2(-1.0, -1.0) * uTexel).rgb;
    vec3 se = texture(uTexture, vUv + vec2(1.0, -1.0) * uTexel).rgb;
    float lm = Luma(m), lnw = Luma(nw), lne = Luma(ne), lsw = Luma(sw), lse = Luma(se);
    float lo = min(lm, min(min(lnw, lne), min(lsw, lse)));
    float hi = max(lm, max(max(lnw, lne), max(lsw, lse)));
    if (hi - lo < max(0.0625, hi * 0.125)) {
        fragColor = vec4(m, 1.0);
        return;
    }
    vec2 dir = vec2(-((lnw + lne) - (lsw + lse)), (lnw + lsw) - (lne + lse));
    float reduce = max((lnw + lne + lsw + lse) * (0.25 / 8.0), 1.0 / 128.0);
    float scale = 1.0 / (min(abs(dir.x), abs(dir.y)) + reduce);
    dir = clamp(dir * scale, vec2(-8.0), vec2(8.0)) * uTexel;
    vec3 a = 0.5 * (texture(uTexture, vUv + dir * (1.0 / 3.0 - 0.5)).rgb +
                    texture(uTexture, vUv + dir * (2.0 / 3.0 - 0.5)).rgb);
    vec3 b = a * 0.5 + 0.25 * (texture(uTexture, vUv - dir * 0.5).rgb + texture(uTexture, vUv + dir * 0.5).rgb);
    float lb = Luma(b);
    fragColor = vec4(lb < lo || lb > hi ? a : b, 1.0);
}
)";
}  // namespace

RenderTarget::~RenderTarget() {
    Release();
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

// Deletes what depends on the size and zeroes the names, so a second call does nothing and Resize
// cannot mistake old buffers for a match. The vertex array and the programs stay.
void RenderTarget::Release() {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (texture_) glDeleteTextures(1, &texture_);
    if (depth_) glDeleteRenderbuffers(1, &depth_);
    fbo_ = texture_ = depth_ = 0;
    width_ = height_ = 0;
    valid_ = false;
}

// Leaves framebuffer 0 bound after a rebuild but touches no binding when the size already fits, so
// callers bind what they want afterwards. A rebuild also drops the valid mark, since the new
// texture holds no picture yet.
bool RenderTarget::Resize(int width, int height) {
    if (fbo_ && width == width_ && height == height_) return true;
    Release();
    // Asking for an empty size thus frees the buffers and reports false.
    if (width <= 0 || height <= 0) return false;
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Clamped, so linear filtering and the FXAA taps beyond the border repeat the edge pixels
    // instead of wrapping to the opposite side.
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
    // Recorded last, so a refused size leaves the target empty rather than apparently fitting.
    width_ = width;
    height_ = height;
    return true;
}

void RenderTarget::Bind() const {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
}

void RenderTarget::CopyTo(GLuint destination, int x, int y, int w, int h, Filter filter) {
    // The core profile needs a vertex array bound to draw, even though the corners come from
    // gl_VertexID: 0 to 3 give (0,0), (1,0), (0,1), (1,1), a strip of two triangles.
    if (!vao_) glGenVertexArrays(1, &vao_);
    ShaderProgram* program = nullptr;
    if (filter == Filter::Fxaa) {
        if (!fxaa_) {
            fxaa_ = std::make_unique<ShaderProgram>(kCopyVertex, kFxaaFragment);
            fxaaTexture_ = fxaa_->Uniform("uTexture");
            fxaaTexel_ = fxaa_->Uniform("uTexel");
        }
        program = fxaa_.get();
    } else {
        if (!copy_) {
            copy_ = std::make_unique<ShaderProgram>(kCopyVertex, kCopyFragment);
            copyTexture_ = copy_->Uniform("uTexture");
        }
        program = copy_.get();
    }
    glBindFramebuffer(GL_FRAMEBUFFER, destination);
    glViewport(x, y, w, h);
    // State left from an earlier pass would clip, cull or blend the quad. It is not put back, so
    // the next pass sets what it needs.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    program->Use();
    if (filter == Filter::Fxaa) {
        glUniform1i(fxaaTexture_, 0);
        // One source pixel in texture coordinates: 1/800 across for a target 800 wide, whatever
        // size it is copied to.
        glUniform2f(fxaaTexel_, 1.0f / width_, 1.0f / height_);
    } else {
        glUniform1i(copyTexture_, 0);
    }
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
}

}  // namespace render

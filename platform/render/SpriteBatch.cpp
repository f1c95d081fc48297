#include "platform/render/SpriteBatch.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace render {

namespace {
const char* kVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* kFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    // u below 0 marks flat colour: no texture lookup (the dearest per-pixel work of a software
    // rasteriser), and no texture change between flat and textured quads.
    fragColor = vUv.x < -0.5 ? vColor : vColor * texture(uTexture, vUv);
}
)";

uint8_t Byte(float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}
}  // namespace

UiVertex SpriteBatch::Vertex(float x, float y, float u, float v, engine::Color c) {
    return {x, y, u, v, Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)};
}

SpriteBatch::SpriteBatch() : program_(kVertex, kFragment) {
    screenUniform_ = program_.Uniform("uScreen");
    textureUniform_ = program_.Uniform("uTexture");
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenBuffers(1, &vbo_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                          reinterpret_cast<void*>(offsetof(UiVertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                          reinterpret_cast<void*>(offsetof(UiVertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(UiVertex),
                          reinterpret_cast<void*>(offsetof(UiVertex, r)));
    glBindVertexArray(0);
}

SpriteBatch::~SpriteBatch() {
    glDeleteBuffers(1, &vbo_);
    glDeleteVertexArrays(1, &vao_);
}

void SpriteBatch::Begin(int width, int height, GLuint whiteTexture) {
    width_ = width;
    height_ = height;
    white_ = whiteTexture;
    texture_ = whiteTexture;
    clip_ = {};
    drawCalls_ = 0;
    vertices_.clear();
    runs_.clear();
}

void SpriteBatch::End() {
    Cut();
    if (vertices_.empty()) return;
    glViewport(0, 0, width_, height_);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    program_.Use();
    glUniform2f(screenUniform_, static_cast<float>(width_), static_cast<float>(height_));
    glUniform1i(textureUniform_, 0);
    glActiveTexture(GL_TEXTURE0);
    // One upload for the whole pass; every run then draws its part of the buffer.
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    size_t bytes = vertices_.size() * sizeof(UiVertex);
    if (bytes > capacity_) capacity_ = std::max(bytes, capacity_ * 2);
    glBufferData(GL_ARRAY_BUFFER, capacity_, nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, vertices_.data());
    bool clipping = false;
    for (const Run& r : runs_) {
        bool clip = r.clip.width > 0 && r.clip.height > 0;
        if (clip) {
            if (!clipping) glEnable(GL_SCISSOR_TEST);
            glScissor(static_cast<GLint>(std::floor(r.clip.x)), static_cast<GLint>(std::floor(r.clip.y)),
                      static_cast<GLsizei>(std::ceil(r.clip.width)),
                      static_cast<GLsizei>(std::ceil(r.clip.height)));
        } else if (clipping) {
            glDisable(GL_SCISSOR_TEST);
        }
        clipping = clip;
        glBindTexture(GL_TEXTURE_2D, r.texture);
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(r.first), static_cast<GLsizei>(r.count));
        ++drawCalls_;
    }
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    vertices_.clear();
    runs_.clear();
}

bool SpriteBatch::Use(GLuint texture) {
    if (texture == 0 || texture == white_) return false;  // flat: any bound texture will do
    if (texture != texture_) {
        Cut();
        texture_ = texture;
    }
    return true;
}

void SpriteBatch::Append(const UiVertex* v, size_t count, GLuint texture) {
    const bool textured = Use(texture);  // before the vertices join: a texture change cuts the run
    size_t first = vertices_.size();
    vertices_.insert(vertices_.end(), v, v + count);
    if (!textured)
        for (size_t i = first; i < vertices_.size(); ++i) vertices_[i].u = vertices_[i].v = kFlat;
}

void SpriteBatch::Quad(const engine::Rect& r, const engine::Rect& uv, engine::Color c, GLuint texture) {
    if (c.a <= 0.0f || r.width == 0 || r.height == 0) return;
    UiVertex q[4] = {
        Vertex(r.xMin(), r.yMin(), uv.xMin(), uv.yMin(), c),
        Vertex(r.xMax(), r.yMin(), uv.xMax(), uv.yMin(), c),
        Vertex(r.xMax(), r.yMax(), uv.xMax(), uv.yMax(), c),
        Vertex(r.xMin(), r.yMax(), uv.xMin(), uv.yMax(), c),
    };
    Quad(q, texture);
}

void SpriteBatch::Quad(const UiVertex c[4], GLuint texture) {
    const UiVertex tris[6] = {c[0], c[1], c[2], c[0], c[2], c[3]};
    Append(tris, 6, texture);
}

void SpriteBatch::Triangles(const UiVertex* v, size_t count, GLuint texture) {
    Append(v, count, texture);
}

void SpriteBatch::Frame(const engine::Rect& r, float t, engine::Color c) {
    t = std::min({t, r.width / 2, r.height / 2});
    Fill({r.x, r.y, r.width, t}, c);
    Fill({r.x, r.yMax() - t, r.width, t}, c);
    Fill({r.x, r.y + t, t, r.height - 2 * t}, c);
    Fill({r.xMax() - t, r.y + t, t, r.height - 2 * t}, c);
}

void SpriteBatch::RoundedFill(const engine::Rect& r, float radius, engine::Color c) {
    radius = std::min({radius, r.width / 2, r.height / 2});
    if (radius < 0.5f) {
        Fill(r, c);
        return;
    }
    // A fan around the centre through the four corner arcs.
    constexpr int kArc = 6;
    const engine::Vector2 centre = r.center();
    const float cx[4] = {r.xMax() - radius, r.xMin() + radius, r.xMin() + radius, r.xMax() - radius};
    const float cy[4] = {r.yMax() - radius, r.yMax() - radius, r.yMin() + radius, r.yMin() + radius};
    std::vector<UiVertex> rim;
    for (int corner = 0; corner < 4; ++corner)
        for (int i = 0; i <= kArc; ++i) {
            float a = (corner + static_cast<float>(i) / kArc) * 1.5707963f;
            rim.push_back(Vertex(cx[corner] + std::cos(a) * radius, cy[corner] + std::sin(a) * radius, kFlat,
                                 kFlat, c));
        }
    UiVertex mid = Vertex(centre.x, centre.y, kFlat, kFlat, c);
    for (size_t i = 0; i < rim.size(); ++i) {
        vertices_.push_back(mid);
        vertices_.push_back(rim[i]);
        vertices_.push_back(rim[(i + 1) % rim.size()]);
    }
}

void SpriteBatch::SetClip(const engine::Rect& r) {
    Cut();
    clip_ = r.width > 0 && r.height > 0 ? r : engine::Rect{};
}

void SpriteBatch::Cut() {
    size_t first = runs_.empty() ? 0 : runs_.back().first + runs_.back().count;
    if (vertices_.size() > first) runs_.push_back({texture_, clip_, first, vertices_.size() - first});
}

}  // namespace render

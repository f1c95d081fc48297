/*
 * Gathers rectangles, frames, rounded boxes and raw triangles in one vertex list on the CPU and
 * draws it in a single pass at the end. The list is divided into runs that share texture, clip and
 * blending; a change to one of these closes the run before new vertices join. Runs are drawn in
 * the order they were added, so later shapes cover earlier ones. Begin resets the state and must
 * come before the shapes, End uploads and draws them. Flat colour is marked by texture 0 and drawn
 * by a program without a texture lookup.
 */
#include "platform/render/SpriteBatch.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace render {

namespace {
// Maps pixels to clip space: on a screen 800 wide, x = 0 gives -1, 400 gives 0 and 800 gives 1. Y
// needs no flip because both spaces have it pointing up.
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
    fragColor = vColor * texture(uTexture, vUv);
}
)";

// Flat colour has a program of its own: a software rasteriser runs the texture lookup (its
// dearest per-pixel work) for every pixel a shader could sample at, whatever a branch says.
const char* kFlatFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() {
    fragColor = vColor;
}
)";

// Clamps before scaling, so colours outside 0 to 1 saturate instead of wrapping round in the byte;
// 0.5 becomes 127.5 and rounds to 128.
uint8_t Byte(float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}
}  // namespace

UiVertex SpriteBatch::Vertex(float x, float y, float u, float v, engine::Color c) {
    return {x, y, u, v, Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)};
}

SpriteBatch::SpriteBatch() : program_(kVertex, kFragment), flatProgram_(kVertex, kFlatFragment) {
    screenUniform_ = program_.Uniform("uScreen");
    textureUniform_ = program_.Uniform("uTexture");
    flatScreenUniform_ = flatProgram_.Uniform("uScreen");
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
    // Normalised, so the shader sees the bytes 0 to 255 as 0.0 to 1.0.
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
    texture_ = 0;
    clip_ = {};
    blend_ = true;
    drawCalls_ = 0;
    vertices_.clear();
    runs_.clear();
}

void SpriteBatch::End() {
    // Closes the last run, which no later state change has cut; without this its vertices would be
    // uploaded but not drawn.
    Cut();
    if (vertices_.empty()) return;
    glViewport(0, 0, width_, height_);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has factors of its own so that coverage adds up: 0.5 drawn over 0.5 gives 0.5 + 0.5 *
    // 0.5 = 0.75, where weighting the source by its own alpha would give 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Uniforms belong to a program, so both need the screen size. The textured program goes last
    // and stays in use, which is what `flat = false` below relies on.
    flatProgram_.Use();
    glUniform2f(flatScreenUniform_, static_cast<float>(width_), static_cast<float>(height_));
    program_.Use();
    glUniform2f(screenUniform_, static_cast<float>(width_), static_cast<float>(height_));
    glUniform1i(textureUniform_, 0);
    bool flat = false;
    glActiveTexture(GL_TEXTURE0);
    // One upload for the whole pass; every run then draws its part of the buffer.
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    size_t bytes = vertices_.size() * sizeof(UiVertex);
    // Grows at least twofold, so a slowly growing interface does not change the buffer size every
    // frame.
    if (bytes > capacity_) capacity_ = std::max(bytes, capacity_ * 2);
    // Asking for fresh storage first lets the driver keep the old contents for draws still in
    // flight rather than wait for them.
    glBufferData(GL_ARRAY_BUFFER, capacity_, nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, vertices_.data());
    // These and `flat` mirror the GL state so that the loop issues only changes. Blending was
    // enabled above; the scissor test is expected to be off on entry, as End itself leaves it.
    bool clipping = false, blending = true;
    for (const Run& r : runs_) {
        if (r.blend != blending) {
            if (r.blend)
                glEnable(GL_BLEND);
            else
                glDisable(GL_BLEND);
            blending = r.blend;
        }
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
        if ((r.texture == 0) != flat) {
            flat = r.texture == 0;
            if (flat)
                flatProgram_.Use();
            else
                program_.Use();
        }
        if (!flat) glBindTexture(GL_TEXTURE_2D, r.texture);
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
    // Both spellings of flat colour become 0, so shapes drawn with either share a run.
    if (texture == white_) texture = 0;  // flat colour
    if (texture != texture_) {
        Cut();
        texture_ = texture;
    }
    return texture != 0;
}

void SpriteBatch::UseBlending(bool blend) {
    if (blend == blend_) return;
    Cut();
    blend_ = blend;
}

void SpriteBatch::Append(const UiVertex* v, size_t count, GLuint texture) {
    const bool textured = Use(texture);  // before the vertices join: a texture change cuts the run
    // Opaque flat colour is drawn without blending: a software rasteriser then skips reading
    // the pixels below, and a full-screen panel lets it drop what was drawn under it.
    bool opaque = !textured;
    // A single vertex below 255 keeps blending on for the whole call, and textured vertices are
    // blended regardless, since the texture may hold alpha of its own.
    for (size_t i = 0; opaque && i < count; ++i) opaque = v[i].a == 255;
    UseBlending(!opaque);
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
    // Two triangles sharing the diagonal from the first corner to the third.
    const UiVertex tris[6] = {c[0], c[1], c[2], c[0], c[2], c[3]};
    Append(tris, 6, texture);
}

void SpriteBatch::Triangles(const UiVertex* v, size_t count, GLuint texture) {
    Append(v, count, texture);
}

void SpriteBatch::Frame(const engine::Rect& r, float t, engine::Color c) {
    // Limits the thickness to half the shorter side. For a 100 by 40 rectangle, 30 becomes 20: the
    // top and bottom bars meet, and the side bars get height 0, which Quad drops.
    t = std::min({t, r.width / 2, r.height / 2});
    Fill({r.x, r.y, r.width, t}, c);
    Fill({r.x, r.yMax() - t, r.width, t}, c);
    // The side bars stop short of the top and bottom ones; overlapping corners would be blended
    // twice and look darker in a translucent colour.
    Fill({r.x, r.y + t, t, r.height - 2 * t}, c);
    Fill({r.xMax() - t, r.y + t, t, r.height - 2 * t}, c);
}

void SpriteBatch::RoundedFill(const engine::Rect& r, float radius, engine::Color c) {
    // Beyond half the shorter side the corner arcs would cross each other.
    radius = std::min({radius, r.width / 2, r.height / 2});
    if (radius < 0.5f) {
        Fill(r, c);
        return;
    }
    // A fan around the centre through the four corner arcs.
    constexpr int kArc = 6;
    const engine::Vector2 centre = r.center();
    // Arc centres in the order top right, top left, bottom left, bottom right, matching the
    // quarter turn at which each arc starts below.
    const float cx[4] = {r.xMax() - radius, r.xMin() + radius, r.xMin() + radius, r.xMax() - radius};
    const float cy[4] = {r.yMax() - radius, r.yMax() - radius, r.yMin() + radius, r.yMin() + radius};
    constexpr int kRim = 4 * (kArc + 1);
    UiVertex rim[kRim];
    for (int corner = 0; corner < 4; ++corner)
        for (int i = 0; i <= kArc; ++i) {
            // Angle in quarter turns, then radians: corner 1 with i = 3 gives 1.5 quarters, or 135
            // degrees, the middle of the top left arc.
            float a = (corner + static_cast<float>(i) / kArc) * 1.5707963f;
            rim[corner * (kArc + 1) + i] =
                Vertex(cx[corner] + std::cos(a) * radius, cy[corner] + std::sin(a) * radius, kFlat, kFlat, c);
        }
    UiVertex mid = Vertex(centre.x, centre.y, kFlat, kFlat, c);
    // Both calls must precede the push_backs, because a cut takes in whatever vertices are already
    // in the list.
    Use(0);
    UseBlending(c.a < 1.0f);
    for (int i = 0; i < kRim; ++i) {
        vertices_.push_back(mid);
        vertices_.push_back(rim[i]);
        // The modulo joins the last rim point to the first and closes the fan: 28 triangles, 84
        // vertices.
        vertices_.push_back(rim[(i + 1) % kRim]);
    }
}

void SpriteBatch::SetClip(const engine::Rect& r) {
    // Cut first, so that vertices already collected keep the old clip.
    Cut();
    clip_ = r.width > 0 && r.height > 0 ? r : engine::Rect{};
}

void SpriteBatch::Cut() {
    // Runs lie end to end, so pending vertices start where the last run stops. With one run of 6
    // and 18 vertices in the list, the new run has first 6 and count 12; with nothing pending, no
    // empty run is added.
    size_t first = runs_.empty() ? 0 : runs_.back().first + runs_.back().count;
    if (vertices_.size() > first) runs_.push_back({texture_, clip_, blend_, first, vertices_.size() - first});
}

}  // namespace render

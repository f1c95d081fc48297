#pragma once
#include <cstdint>
#include <vector>

#include "platform/engine/Color.h"
#include "platform/engine/Rect.h"
#include "platform/render/Gl.h"
#include "platform/render/ShaderProgram.h"

namespace render {

struct UiVertex {
    float x, y, u, v;
    uint8_t r, g, b, a;
};

// Batches textured, coloured triangles in screen pixels (origin bottom left, y up) and draws
// them in as few calls as texture changes allow. Colours multiply the texture; the white
// texture gives flat colour.
class SpriteBatch {
public:
    SpriteBatch();
    ~SpriteBatch();
    SpriteBatch(const SpriteBatch&) = delete;
    SpriteBatch& operator=(const SpriteBatch&) = delete;

    // Collects a pass over the whole framebuffer of the given size; End draws it (blended).
    void Begin(int width, int height, GLuint whiteTexture);
    void End();

    void Fill(const engine::Rect& r, engine::Color c) { Quad(r, {0, 0, 1, 1}, c, white_); }
    // uv is (u0, v0, width, height) in texture space, v up.
    void Quad(const engine::Rect& r, const engine::Rect& uv, engine::Color c, GLuint texture);
    // Corner order: bottom left, bottom right, top right, top left.
    void Quad(const UiVertex corners[4], GLuint texture);
    void Triangles(const UiVertex* vertices, size_t count, GLuint texture);
    // A rectangle with quarter-circle corners of the given radius.
    void RoundedFill(const engine::Rect& r, float radius, engine::Color c);
    // Outline of `r` of the given thickness, inside the rectangle.
    void Frame(const engine::Rect& r, float thickness, engine::Color c);

    // Limits drawing to a rectangle (pixels); an empty rectangle lifts the limit.
    void SetClip(const engine::Rect& r);

    GLuint white() const { return white_; }
    int drawCalls() const { return drawCalls_; }
    static UiVertex Vertex(float x, float y, float u, float v, engine::Color c);

private:
    // Closes the current run of vertices that share a texture and a clip rectangle.
    void Cut();
    // Makes `texture` current for what follows (0 or the white texture: flat colour, drawn
    // without a texture); false for flat colour.
    bool Use(GLuint texture);
    void Append(const UiVertex* v, size_t count, GLuint texture);
    // Cuts the run when the blending of what follows differs from the run's.
    void UseBlending(bool blend);
    static constexpr float kFlat = -1.0f;  // texture coordinate of flat-colour vertices

    struct Run {
        GLuint texture;     // 0: flat colour
        engine::Rect clip;  // empty: none
        bool blend;
        size_t first, count;
    };

    ShaderProgram program_, flatProgram_;
    GLint screenUniform_ = -1, textureUniform_ = -1, flatScreenUniform_ = -1;
    GLuint vao_ = 0, vbo_ = 0;
    size_t capacity_ = 0;
    std::vector<UiVertex> vertices_;
    std::vector<Run> runs_;
    engine::Rect clip_;
    GLuint texture_ = 0, white_ = 0;
    bool blend_ = true;
    int width_ = 0, height_ = 0;
    int drawCalls_ = 0;
};

}  // namespace render

// The browser build's GL loader. WebGL2 (OpenGL ES 3.0) has every entry point the renderer
// uses, and three differences are bridged here, in one place, so that the renderer stays as
// written for GL 3.3 core:
// - glDrawBuffer is glDrawBuffers with one buffer;
// - depth textures take integer texels (GL_UNSIGNED_INT for GL_DEPTH_COMPONENT24);
// - there is no texture swizzle: a single-channel texture given one is uploaded again as RGBA
//   with the swizzle applied to its texels (the fonts' coverage atlases).
#include "platform/render/Gl.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

extern "C" void glDrawBuffers(GLsizei n, const GLenum* buffers);  // WebGL2's own

namespace render {

namespace {
PFNGLTEXIMAGE2DPROC gTexImage2D = nullptr;
PFNGLTEXPARAMETERIPROC gTexParameteri = nullptr;

// Single-channel texels kept until their texture's swizzle is known.
struct RedTexels {
    GLsizei width = 0, height = 0;
    std::vector<unsigned char> texels;  // tightly packed rows
    GLint swizzle[4] = {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA};
};
std::unordered_map<GLuint, RedTexels>& Kept() {
    static std::unordered_map<GLuint, RedTexels> kept;
    return kept;
}

GLuint BoundTexture() {
    GLint id = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &id);
    return static_cast<GLuint>(id);
}

void DrawOneBuffer(GLenum buffer) {
    ::glDrawBuffers(1, &buffer);
}

void TexImage2D(GLenum target, GLint level, GLint internalFormat, GLsizei width, GLsizei height, GLint border,
                GLenum format, GLenum type, const void* pixels) {
    if (internalFormat == GL_DEPTH_COMPONENT24 && type == GL_FLOAT) type = GL_UNSIGNED_INT;
    if (target == GL_TEXTURE_2D && level == 0 && internalFormat == GL_R8 && format == GL_RED &&
        type == GL_UNSIGNED_BYTE && pixels) {
        GLint alignment = 4;
        glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
        const size_t row = (static_cast<size_t>(width) + alignment - 1) / alignment * alignment;
        RedTexels& kept = Kept()[BoundTexture()];
        kept.width = width;
        kept.height = height;
        kept.texels.resize(static_cast<size_t>(width) * height);
        for (GLsizei y = 0; y < height; ++y)
            std::copy_n(static_cast<const unsigned char*>(pixels) + y * row, width,
                        kept.texels.data() + static_cast<size_t>(y) * width);
    }
    gTexImage2D(target, level, internalFormat, width, height, border, format, type, pixels);
}

unsigned char Swizzled(GLint source, unsigned char red) {
    switch (source) {
        case GL_RED:
            return red;
        case GL_ONE:
        case GL_ALPHA:
            return 255;
        default:
            return 0;
    }
}

void TexParameteri(GLenum target, GLenum name, GLint value) {
    if (name < GL_TEXTURE_SWIZZLE_R || name > GL_TEXTURE_SWIZZLE_A) {
        gTexParameteri(target, name, value);
        return;
    }
    auto it = Kept().find(BoundTexture());
    if (it == Kept().end()) return;  // only single-channel uploads are bridged
    RedTexels& kept = it->second;
    kept.swizzle[name - GL_TEXTURE_SWIZZLE_R] = value;
    std::vector<unsigned char> rgba(kept.texels.size() * 4);
    for (size_t i = 0; i < kept.texels.size(); ++i)
        for (int c = 0; c < 4; ++c) rgba[i * 4 + c] = Swizzled(kept.swizzle[c], kept.texels[i]);
    GLint alignment = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    gTexImage2D(target, 0, GL_RGBA8, kept.width, kept.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
    if (name == GL_TEXTURE_SWIZZLE_A) Kept().erase(it);  // the last of the four the renderer sets
}
}  // namespace

const char* LoadGlFunctions(void* (*getProcAddress)(const char*)) {
#define RENDER_GL_LOAD(type, name) name = reinterpret_cast<type>(getProcAddress(#name));
    RENDER_GL_FUNCTIONS(RENDER_GL_LOAD)
#undef RENDER_GL_LOAD
    if (!glDrawBuffer) glDrawBuffer = DrawOneBuffer;
#define RENDER_GL_CHECK(type, name) \
    if (!name) return #name;
    RENDER_GL_FUNCTIONS(RENDER_GL_CHECK)
#undef RENDER_GL_CHECK
    gTexImage2D = glTexImage2D;
    glTexImage2D = TexImage2D;
    gTexParameteri = glTexParameteri;
    glTexParameteri = TexParameteri;
    return "";
}

}  // namespace render

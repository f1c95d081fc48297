/*
 * Builds a GL program from two GLSL sources and owns its id. The constructor compiles both stages,
 * then links them; a failure at either step deletes the GL objects made so far and throws with the
 * driver's log. Id 0 means no program, so destruction and move assignment delete only a nonzero
 * id.
 */
#include "platform/render/ShaderProgram.h"

#include <stdexcept>
#include <string>
#include <string_view>

namespace render {

namespace {
#if defined(__EMSCRIPTEN__)
// WebGL2 compiles OpenGL ES 3.0 shaders. Every shader is written for GL 3.3 core; its version
// line becomes the ES one, with the precision desktop GL implies (the shadow and array
// samplers have no default in ES).
std::string ForWebGl(const char* source) {
    std::string_view text(source);
    constexpr std::string_view kDesktop = "#version 330 core";
    std::string out =
        "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2D;\n"
        "precision highp sampler2DShadow;\nprecision highp sampler2DArray;\nprecision highp sampler3D;\n";
    // Whatever precedes the version line goes too, as ES wants its own first: with one leading
    // newline, at is 1 and 1 + 17 characters are dropped.
    size_t at = text.find(kDesktop);
    if (at != std::string_view::npos) text.remove_prefix(at + kDesktop.size());
    out += text;
    return out;
}
#endif

GLuint Compile(GLenum kind, const char* source) {
#if defined(__EMSCRIPTEN__)
    // Lives until the function returns, because source points into it when glShaderSource copies
    // the text.
    const std::string converted = ForWebGl(source);
    source = converted.c_str();
#endif
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        glDeleteShader(s);
        throw std::runtime_error(std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                                 " shader: " + log);
    }
    return s;
}
}  // namespace

ShaderProgram::ShaderProgram(const char* vertexSource, const char* fragmentSource) {
    GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource);
    GLuint fs = 0;
    try {
        fs = Compile(GL_FRAGMENT_SHADER, fragmentSource);
    } catch (...) {
        // A constructor that throws never gets its destructor run, so the vertex shader must be
        // freed here.
        glDeleteShader(vs);
        throw;
    }
    id_ = glCreateProgram();
    glAttachShader(id_, vs);
    glAttachShader(id_, fs);
    glLinkProgram(id_);
    // Attached shaders are only flagged for deletion; GL frees them along with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(id_, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(id_, sizeof log, nullptr, log);
        glDeleteProgram(id_);
        id_ = 0;
        throw std::runtime_error(std::string("shader link: ") + log);
    }
}

ShaderProgram::~ShaderProgram() {
    if (id_) glDeleteProgram(id_);
}

ShaderProgram& ShaderProgram::operator=(ShaderProgram&& o) noexcept {
    if (this != &o) {
        if (id_) glDeleteProgram(id_);
        id_ = o.id_;
        // Leaves one owner, so the id is not deleted twice.
        o.id_ = 0;
    }
    return *this;
}

}  // namespace render

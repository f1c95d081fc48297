/*
 * Expands the function table into one lookup per entry, stopping at the first null, so later
 * pointers stay untouched.
 */
#include "platform/render/Gl.h"

namespace render {

const char* LoadGlFunctions(void* (*getProcAddress)(const char*)) {
#define RENDER_GL_LOAD(type, name)                        \
    name = reinterpret_cast<type>(getProcAddress(#name)); \
    if (!name) return #name;
    RENDER_GL_FUNCTIONS(RENDER_GL_LOAD)
#undef RENDER_GL_LOAD
    return "";
}

}  // namespace render

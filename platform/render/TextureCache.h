#pragma once
#include <cstddef>
#include <cstdint>
#include <unordered_map>

#include "platform/render/Gl.h"

namespace render {

// GL textures made from RGBA8 pixel data held elsewhere, keyed by the owner's address and
// re-uploaded when its version changes. Entries not asked for during a few frames are
// released, so textures of unloaded scenes do not pile up.
class TextureCache {
public:
    struct Pixels {
        const void* key = nullptr;
        int width = 0, height = 0;
        const uint8_t* rgba = nullptr;  // rows bottom to top, as GL reads them
        uint64_t version = 0;
        bool repeat = true;
        bool smooth = true;
    };

    TextureCache();
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    GLuint Get(const Pixels& p);
    GLuint white() const { return white_; }
    void EndFrame();  // ages entries; drops those unused for a while
    size_t size() const { return entries_.size(); }

private:
    struct Entry {
        GLuint id = 0;
        uint64_t version = 0;
        int width = 0, height = 0;
        int unusedFrames = 0;
    };
    std::unordered_map<const void*, Entry> entries_;
    GLuint white_ = 0;
};

}  // namespace render

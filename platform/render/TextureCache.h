#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "platform/render/Gl.h"

namespace engine {
class Texture2D;
}

namespace render {

// GL copies of engine textures, uploaded on first use and again whenever the texture's
// version changes. Entries not asked for during a few seconds of frames are released, so
// textures of unloaded scenes do not pile up; an entry whose texture has died is never
// mistaken for a new texture at the same address.
class TextureCache {
public:
    enum class Use { Mesh, Ui };  // mesh textures get mipmaps; UI images are drawn near 1:1

    TextureCache();
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The white texture when `texture` is null.
    GLuint Get(const std::shared_ptr<engine::Texture2D>& texture, Use use);
    GLuint white() const { return white_; }
    void EndFrame();  // ages entries; drops those unused for a while
    size_t size() const { return entries_.size(); }

private:
    struct Entry {
        std::weak_ptr<engine::Texture2D> owner;
        GLuint id = 0;
        uint64_t version = 0;
        bool mipmapped = false;
        int unusedFrames = 0;
    };
    void Upload(const engine::Texture2D& t, Entry& e, bool mipmaps);

    std::unordered_map<const engine::Texture2D*, Entry> entries_;
    GLuint white_ = 0;
};

}  // namespace render

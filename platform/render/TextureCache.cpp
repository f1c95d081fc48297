/*
 * Keeps one GL texture per engine texture, keyed by address, and uploads again when the content or
 * the need for mipmaps changes. Get resets an entry's age and EndFrame advances it, so EndFrame
 * should run once a frame. The cache holds weak references and does not keep engine textures
 * alive.
 */
#include "platform/render/TextureCache.h"

#include "platform/engine/Texture2D.h"

namespace render {

namespace {
// Counted in EndFrame calls: about five seconds at 60 frames a second.
constexpr int kKeepUnusedFrames = 300;
}

TextureCache::TextureCache() {
    const uint8_t px[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
    // GL's default minifying filter expects mipmaps, and without them this texture would be
    // incomplete and not sample as white.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

TextureCache::~TextureCache() {
    for (auto& [key, e] : entries_) glDeleteTextures(1, &e.id);
    glDeleteTextures(1, &white_);
}

GLuint TextureCache::Get(const std::shared_ptr<engine::Texture2D>& texture, Use use) {
    if (!texture) return white_;
    Entry& e = entries_[texture.get()];
    e.unusedFrames = 0;
    bool mipmaps = use == Use::Mesh && texture->filterMode != engine::FilterMode::Point;
    // The key is a bare address that a new texture may reuse after the old one dies; comparing
    // owners catches this even if the versions happen to match.
    bool sameOwner = !e.owner.expired() && e.owner.lock() == texture;
    if (e.id && sameOwner && e.version == texture->version() && (e.mipmapped || !mipmaps)) return e.id;
    e.owner = texture;
    // Mipmaps once made are kept on later uploads, so a texture used by both meshes and UI does
    // not switch back and forth.
    Upload(*texture, e, mipmaps || e.mipmapped);
    return e.id;
}

void TextureCache::Upload(const engine::Texture2D& t, Entry& e, bool mipmaps) {
    if (!e.id) glGenTextures(1, &e.id);
    glBindTexture(GL_TEXTURE_2D, e.id);
    // RGB rows are tightly packed: 5 pixels take 15 bytes, which the default alignment of 4 would
    // read as 16, skewing the image.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Rows are stored bottom to top, which is the order GL expects.
    bool rgba = t.format() == engine::TextureFormat::RGBA32;
    glTexImage2D(GL_TEXTURE_2D, 0, rgba ? GL_RGBA8 : GL_RGB8, t.width(), t.height(), 0,
                 rgba ? GL_RGBA : GL_RGB, GL_UNSIGNED_BYTE, t.data().data());
    GLint wrap = t.wrapMode == engine::TextureWrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    if (t.filterMode == engine::FilterMode::Point) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    } else {
        if (mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    }
    e.version = t.version();
    e.mipmapped = mipmaps;
}

void TextureCache::EndFrame() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        Entry& e = it->second;
        // Counts before comparing, so an entry goes at the 301st EndFrame in a row without a Get,
        // or at the next one once its texture has died.
        if (++e.unusedFrames > kKeepUnusedFrames || e.owner.expired()) {
            glDeleteTextures(1, &e.id);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace render

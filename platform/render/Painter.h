#pragma once

namespace render {

class Font;
class FontSet;
class SpriteBatch;
class TextureCache;

// What the 2D layers draw with during one frame: the batch, the fonts and the texture cache,
// and the framebuffer size in pixels.
struct Painter {
    SpriteBatch& batch;
    Font& font;  // regular DejaVu Sans
    FontSet& fonts;
    TextureCache& textures;
    int width = 0;
    int height = 0;
};

}  // namespace render

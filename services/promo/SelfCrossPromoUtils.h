#pragma once
#include <cstddef>
#include <memory>
#include <span>
#include <string>

#include "platform/engine/Sprite.h"
#include "platform/engine/Texture2D.h"

// The cross-promotion cache in the persistent data folder: the last accepted downloaded
// descriptor ("Pellmar_SelfCrossPromo.json") and one image per promoted app
// ("SelfCrossPromo_<i>.png", whatever the image format). Files are replaced atomically, so a
// crash leaves the old file or the new one.
class SelfCrossPromoUtils {
public:
    static constexpr const char* MORE_APPS_FILENAME = "Pellmar_SelfCrossPromo.json";

    // A promotion image is a small picture (400 x 192 in the makers' descriptors); larger files
    // and images are refused before decoding.
    static constexpr size_t kMaxImageBytes = size_t{2} << 20;
    static constexpr int kMaxImageSide = 4096;
    static constexpr int64_t kMaxImagePixels = int64_t{2048} * 2048;

    static std::string GetSettingsFilePath();
    static bool ConfigFileExists();
    static std::string GetImagePath(int index);

    // The file's image as a texture; null when the file is missing, too large or not a PNG or
    // JPEG within the limits (a tile without a picture stays hidden).
    static std::shared_ptr<engine::Texture2D> LoadPNG(const std::string& filePath);
    // A copy of `tex` without mipmaps in a sprite over the whole texture, pivot at the centre,
    // 40 pixels per unit; null for null.
    static std::shared_ptr<engine::Sprite> SpriteFromTex2d(const std::shared_ptr<engine::Texture2D>& tex);
    // The tile image of position `index`, or null.
    static std::shared_ptr<engine::Sprite> GetSprite(int index);

    // Whether `bytes` are a PNG or JPEG image within the limits above.
    static bool IsUsableImage(std::span<const uint8_t> bytes);
    static engine::Texture2D::DecodeLimits ImageLimits();
};

/*
 * Finds, checks and loads the cached promotion files. GetSprite chains the steps for one tile:
 * path by index, file to texture, texture to sprite, with null passed along when a step fails.
 * IsUsableImage applies the same byte and decode limits to bytes in memory as LoadPNG does to a
 * file.
 */
#include "services/promo/SelfCrossPromoUtils.h"

#include <filesystem>

#include "platform/engine/Application.h"
#include "platform/engine/AtomicFile.h"

namespace {
std::string InDataFolder(const std::string& name) {
    return (std::filesystem::path(engine::Application::persistentDataPath()) / name).string();
}
}  // namespace

std::string SelfCrossPromoUtils::GetSettingsFilePath() {
    return InDataFolder(MORE_APPS_FILENAME);
}

bool SelfCrossPromoUtils::ConfigFileExists() {
    // With the error code a failed lookup counts as "no file" instead of throwing.
    std::error_code ec;
    return std::filesystem::exists(GetSettingsFilePath(), ec);
}

std::string SelfCrossPromoUtils::GetImagePath(int index) {
    return InDataFolder("SelfCrossPromo_" + std::to_string(index) + ".png");
}

engine::Texture2D::DecodeLimits SelfCrossPromoUtils::ImageLimits() {
    engine::Texture2D::DecodeLimits limits;
    limits.maxSide = kMaxImageSide;
    limits.maxPixels = kMaxImagePixels;
    return limits;
}

bool SelfCrossPromoUtils::IsUsableImage(std::span<const uint8_t> bytes) {
    if (bytes.size() > kMaxImageBytes) return false;
    // The probe is dropped on return; only the verdict of LoadImage matters.
    engine::Texture2D probe(2, 2);
    return probe.LoadImage(bytes, ImageLimits());
}

std::shared_ptr<engine::Texture2D> SelfCrossPromoUtils::LoadPNG(const std::string& filePath) {
    std::optional<std::string> bytes = engine::AtomicFile::Read(filePath, kMaxImageBytes);
    // No bytes and a failed decode both end as null, so callers have one failure case.
    if (!bytes) return nullptr;
    auto tex = std::make_shared<engine::Texture2D>(2, 2);
    const std::span<const uint8_t> data(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size());
    if (!tex->LoadImage(data, ImageLimits())) return nullptr;
    return tex;
}

std::shared_ptr<engine::Sprite> SelfCrossPromoUtils::SpriteFromTex2d(
    const std::shared_ptr<engine::Texture2D>& tex) {
    if (!tex) return nullptr;
    auto copy = std::make_shared<engine::Texture2D>(tex->width(), tex->height(), tex->format(), false);
    copy->SetPixels(tex->GetPixels());
    copy->Apply();
    // At 40 pixels per unit a 400 x 192 picture measures 10 x 4.8 units.
    return engine::Sprite::Create(
        copy, engine::Rect(0, 0, static_cast<float>(tex->width()), static_cast<float>(tex->height())),
        engine::Vector2(0.5f, 0.5f), 40.0f);
}

std::shared_ptr<engine::Sprite> SelfCrossPromoUtils::GetSprite(int index) {
    return SpriteFromTex2d(LoadPNG(GetImagePath(index)));
}

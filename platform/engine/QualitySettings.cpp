#include "platform/engine/QualitySettings.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <string>

#include "platform/engine/EngineState.h"
#include "platform/engine/api/CurrentWorld.h"

namespace engine {

namespace {
// Written on the main loop; the renderer may read from its own thread.
auto& Quality() {
    return CurrentWorld::State().quality;
}

constexpr int kUnset = -1, kAuto = -2;

// Low holds 60 frames a second at 1280 x 720 on the slowest software rasteriser: a half-size
// 3D pass without shadows, lit per vertex under a flat sky, a short view and a minimap drawn at
// 10 Hz. Balanced is what one holds at full size: the same lighting, a soft blob under each
// body instead of a shadow map, and FXAA, which every level above keeps.
const QualityProfile kProfiles[] = {
    {.shadows = false,
     .shadowMapSize = 0,
     .shadowDistance = 0,
     .shadowInterval = 1,
     .resolutionScale = 0.5f,
     .drawDistance = 220,
     .minimapInterval = 6,
     .perPixelLighting = false,
     .skyGradient = false},
    {.shadows = false,
     .shadowMapSize = 0,
     .shadowDistance = 0,
     .shadowInterval = 1,
     .resolutionScale = 1.0f,
     .drawDistance = 320,
     .minimapInterval = 5,
     .perPixelLighting = false,
     .skyGradient = true,
     .blobShadows = true,
     .antialias = true},
    {.shadows = true,
     .shadowMapSize = 1024,
     .shadowDistance = 35,
     .shadowInterval = 2,
     .resolutionScale = 1.0f,
     .drawDistance = 450,
     .minimapInterval = 4,
     .perPixelLighting = true,
     .skyGradient = true,
     .antialias = true},
    {.shadows = true,
     .shadowMapSize = 2048,
     .shadowDistance = 60,
     .shadowInterval = 1,
     .resolutionScale = 1.0f,
     .drawDistance = 1000,
     .minimapInterval = 2,
     .perPixelLighting = true,
     .skyGradient = true,
     .antialias = true},
};

void Store(std::atomic<int>& slot, int v) {
    if (slot.exchange(v) != v) ++Quality().version;
}

void Store(std::atomic<int>& slot, std::optional<QualityLevel> level) {
    Store(slot, level ? static_cast<int>(*level) : kUnset);
}

std::optional<QualityLevel> Load(const std::atomic<int>& slot) {
    int v = slot;
    if (v < 0) return std::nullopt;
    return static_cast<QualityLevel>(v);
}

constexpr QualityLevel kLevels[] = {QualityLevel::Low, QualityLevel::Balanced, QualityLevel::Medium,
                                    QualityLevel::High};

}  // namespace

QualityLevel QualitySettings::level() {
    if (auto o = Load(Quality().forced)) return *o;
    if (Quality().forced != kAuto)
        if (auto c = Load(Quality().choice)) return *c;
    return autoLevel();
}

bool QualitySettings::automatic() {
    const int forced = Quality().forced;
    return forced == kAuto || (forced == kUnset && Quality().choice < 0);
}

const QualityProfile& QualitySettings::ProfileOf(QualityLevel level) {
    return kProfiles[std::clamp(static_cast<int>(level), 0, kQualityLevelCount - 1)];
}

void QualitySettings::SetChoice(std::optional<QualityLevel> level) {
    Store(Quality().choice, level);
}

void QualitySettings::SetOverride(std::optional<QualityLevel> level) {
    Store(Quality().forced, level);
}

void QualitySettings::SetOverrideAuto() {
    Store(Quality().forced, kAuto);
}

void QualitySettings::SetAutoLevel(QualityLevel level) {
    Store(Quality().automatic, level);
}

QualityLevel QualitySettings::autoLevel() {
    return static_cast<QualityLevel>(Quality().automatic.load());
}

uint64_t QualitySettings::version() {
    return Quality().version;
}

const char* QualitySettings::NameOf(QualityLevel level) {
    switch (level) {
        case QualityLevel::Low:
            return "Low";
        case QualityLevel::Balanced:
            return "Balanced";
        case QualityLevel::Medium:
            return "Medium";
        case QualityLevel::High:
            return "High";
    }
    return "High";
}

std::optional<QualityLevel> QualitySettings::Parse(std::string_view name) {
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    for (QualityLevel l : kLevels) {
        std::string n = NameOf(l);
        std::transform(n.begin(), n.end(), n.begin(), [](unsigned char c) { return std::tolower(c); });
        if (lower == n) return l;
    }
    return std::nullopt;
}

}  // namespace engine

/*
 * Works out the graphics level in force from three slots in the installed World's state, and maps
 * it to a fixed table of render profiles. A slot holds a level's number, with -1 for unset in the
 * optional ones. The setters go through Store, which bumps a version counter when a slot's value
 * changes, and level() checks the slots in priority order.
 */
#include "platform/engine/QualitySettings.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <string>

#include "platform/engine/World.h"

namespace engine {

namespace {
// Written on the main loop; the renderer may read from its own thread.
auto& Quality() {
    // Looked up on each call rather than cached, so that it follows whichever world is installed.
    return World::Get().state().quality;
}

// Low is what a software rasteriser holds at 60 frames a second at 1280 x 720: a half-size 3D
// pass without shadows, lit per vertex under a flat sky, a short view and a minimap drawn at
// 10 Hz.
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
    {.shadows = true,
     .shadowMapSize = 1024,
     .shadowDistance = 35,
     .shadowInterval = 2,
     .resolutionScale = 0.75f,
     .drawDistance = 450,
     .minimapInterval = 4,
     .perPixelLighting = true,
     .skyGradient = true},
    {.shadows = true,
     .shadowMapSize = 2048,
     .shadowDistance = 60,
     .shadowInterval = 1,
     .resolutionScale = 1.0f,
     .drawDistance = 1000,
     .minimapInterval = 2,
     .perPixelLighting = true,
     .skyGradient = true},
};

void Store(std::atomic<int>& slot, std::optional<QualityLevel> level) {
    int v = level ? static_cast<int>(*level) : -1;
    // The exchange writes the slot and yields its old value in one step, so setting the same level
    // again does not bump the version. A bump does not prove that the level in force moved:
    // changing the choice under an override counts too.
    if (slot.exchange(v) != v) ++Quality().version;
}

std::optional<QualityLevel> Load(const std::atomic<int>& slot) {
    int v = slot;
    if (v < 0) return std::nullopt;
    return static_cast<QualityLevel>(v);
}

}  // namespace

QualityLevel QualitySettings::level() {
    // With no override, a choice of Medium and a device default of Low, the result is Medium.
    if (auto o = Load(Quality().forced)) return *o;
    if (auto c = Load(Quality().choice)) return *c;
    // Needs no unset test, because SetDeviceDefault takes a plain level and so cannot store -1.
    return static_cast<QualityLevel>(Quality().deviceDefault.load());
}

const QualityProfile& QualitySettings::ProfileOf(QualityLevel level) {
    // The level is the row index, so the table must keep the enum's order. The clamp keeps
    // out-of-range values inside it: 5 gives the last row. A new level needs a new row and a
    // higher bound.
    return kProfiles[std::clamp(static_cast<int>(level), 0, 2)];
}

void QualitySettings::SetChoice(std::optional<QualityLevel> level) {
    Store(Quality().choice, level);
}

std::optional<QualityLevel> QualitySettings::choice() {
    return Load(Quality().choice);
}

void QualitySettings::SetOverride(std::optional<QualityLevel> level) {
    Store(Quality().forced, level);
}

void QualitySettings::SetDeviceDefault(QualityLevel level) {
    Store(Quality().deviceDefault, level);
}

QualityLevel QualitySettings::deviceDefault() {
    return static_cast<QualityLevel>(Quality().deviceDefault.load());
}

uint64_t QualitySettings::version() {
    return Quality().version;
}

const char* QualitySettings::NameOf(QualityLevel level) {
    switch (level) {
        case QualityLevel::Low:
            return "Low";
        case QualityLevel::Medium:
            return "Medium";
        case QualityLevel::High:
            return "High";
    }
    // Reached just for values outside the enum.
    return "High";
}

std::optional<QualityLevel> QualitySettings::Parse(std::string_view name) {
    std::string lower(name);
    // The unsigned char parameter matters: tolower is undefined for negative values other than
    // EOF, which plain char can produce.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    // Compares against NameOf, so the spellings live in one place. The whole name must match:
    // "HIGH" parses, while "hi" or a name with blanks gives nullopt. A new level must join this
    // list to be parsed.
    for (QualityLevel l : {QualityLevel::Low, QualityLevel::Medium, QualityLevel::High}) {
        std::string n = NameOf(l);
        std::transform(n.begin(), n.end(), n.begin(), [](unsigned char c) { return std::tolower(c); });
        if (lower == n) return l;
    }
    return std::nullopt;
}

}  // namespace engine

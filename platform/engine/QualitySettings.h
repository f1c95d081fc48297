#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

// Ordered cheapest first: the governor steps through them one at a time.
enum class QualityLevel { Low, Balanced, Medium, High };
inline constexpr int kQualityLevelCount = 4;

// What one quality level asks of the renderer. Distances are in metres.
struct QualityProfile {
    bool shadows = true;
    int shadowMapSize = 2048;      // texels along a side
    float shadowDistance = 60;     // half the side of the square around the eye that casts
    int shadowInterval = 1;        // frames between shadow map refreshes
    float resolutionScale = 1;     // of the 3D pass against the window (the UI is always full)
    float drawDistance = 1000;     // far clip and end of the fog, never beyond the camera's own
    int minimapInterval = 2;       // frames between minimap refreshes
    bool perPixelLighting = true;  // else lit per vertex, the cheaper path
    bool skyGradient = true;       // behind the scene, else the camera's flat background
    bool blobShadows = false;      // a soft dark disc under each body, where no shadow map is drawn
    bool antialias = false;        // an FXAA pass over the 3D picture
};

// Graphics quality the renderer reads every frame. The level in force is, first to last: a
// run-wide override (the command line's), the player's stored choice, and the automatic level
// (set by the window's quality governor from the frame times it measures; a fresh world starts
// at High). Auto is a choice too: no stored level, or an override that asks for it.
class QualitySettings {
public:
    static QualityLevel level();
    static const QualityProfile& profile() { return ProfileOf(level()); }
    static const QualityProfile& ProfileOf(QualityLevel level);

    static void SetChoice(std::optional<QualityLevel> level);  // nullopt: Auto
    static void SetOverride(std::optional<QualityLevel> level);
    static void SetOverrideAuto();  // Auto for this run, whatever the stored choice
    static void SetAutoLevel(QualityLevel level);
    static QualityLevel autoLevel();
    // Whether the automatic level is the one in force, so the governor may change it.
    static bool automatic();

    static bool shadows() { return profile().shadows; }
    static float resolutionScale() { return profile().resolutionScale; }

    // Bumped on every change, so the renderer can rebuild its targets only when needed.
    static uint64_t version();

    static const char* NameOf(QualityLevel level);                    // "Low", "Balanced", "Medium", "High"
    static std::optional<QualityLevel> Parse(std::string_view name);  // any case
};

}  // namespace engine

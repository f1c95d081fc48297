/*
 * Feeds frame costs to the quality governor and applies the level it picks. Each call first checks
 * for a scene change, then decides whether the frame may be measured, and last logs a level change
 * or the scene's first verdict.
 */
#include "platform/render/AutoQuality.h"

#include <cstdio>

#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/primary_ads/Sandbox.h"

namespace render {

namespace {
std::string Milliseconds(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f ms", seconds * 1000);
    return text;
}
}  // namespace

AutoQuality::AutoQuality(engine::QualityLevel start, const engine::QualityGovernor::Config& config)
    : governor_(start, config) {
    // Publishes the starting level at once, so the settings agree with the governor before its
    // first decision.
    engine::QualitySettings::SetAutoLevel(start);
}

void AutoQuality::Frame(double now, double frameSeconds, bool drew3D, bool minimized) {
    using engine::QualitySettings;
    const engine::Scene* scene = engine::SceneManager::GetActiveScene();
    // The name is compared as well because a new scene may be allocated at the old one's address.
    // The stored pointer is only compared, not dereferenced, since that scene may be gone.
    if (scene != scene_ || (scene && scene->name != sceneName_)) {
        scene_ = scene;
        sceneName_ = scene ? scene->name : std::string();
        governor_.Restart(now);
        reported_ = false;
    }
    const primary_ads::Sandbox* ads = primary_ads::Sandbox::Find();
    const bool adUp = ads && ads->FullScreenOverlay().has_value();
    const bool measurable = QualitySettings::automatic() && drew3D && !adUp && !minimized;
    const engine::QualityLevel before = governor_.level();
    // The governor is called for unmeasurable frames too, with the flag telling it so.
    const auto next = governor_.Frame(now, frameSeconds, measurable);
    if (next) {
        QualitySettings::SetAutoLevel(*next);
        engine::Log::Info(std::string("Quality governor: ") + QualitySettings::NameOf(before) + " -> " +
                          QualitySettings::NameOf(*next) + " (" + Milliseconds(governor_.lastMean()) +
                          " a frame in " + sceneName_ + ")");
        reported_ = true;
    } else if (!reported_ && governor_.lastMean() != lastMean_) {
        // The first verdict of a scene that keeps the level is worth a line too.
        engine::Log::Info(std::string("Quality governor: ") + QualitySettings::NameOf(before) + " holds (" +
                          Milliseconds(governor_.lastMean()) + " a frame in " + sceneName_ + ")");
        reported_ = true;
    }
    // Kept every frame, so that a differing mean on the next one marks a new measurement.
    lastMean_ = governor_.lastMean();
}

}  // namespace render

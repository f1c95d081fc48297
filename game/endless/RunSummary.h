#pragma once
#include "game/endless/EndlessKeys.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"

namespace engine {
class Text;
}

// Tells the run at its end: when the fail panel comes up, the coins this run earned, the
// distance driven and the time played go into the panel's labels, and the longest distance is
// kept across launches under "BestRunDistance" (whole metres). During the run the distance so
// far shows on the HUD's counter. Sits on an object that stays active for the whole run, so it
// sees the run from its start.
class RunSummary : public engine::Behaviour {
public:
    static constexpr const char* kBestKey = EndlessKeys::kBestRunDistance;

    engine::Ref<engine::SceneObject> panel;  // the fail panel (scene)
    engine::Ref<engine::Transform> runner;   // found when not set
    engine::Ref<engine::Text> coins;         // scene
    engine::Ref<engine::Text> distance;      // scene
    engine::Ref<engine::Text> best;          // scene
    engine::Ref<engine::Text> counter;       // the HUD's distance during the run (scene)

    int earned() const;
    float driven() const;
    float played() const { return played_; }
    bool told() const { return told_; }

    void Start() override;
    void Update() override;

private:
    void Tell();
    void Count();
    int counted_ = -1;  // the whole metres the counter shows
    int startCash_ = 0;
    float startZ_ = 0;
    float played_ = 0;
    bool told_ = false;
};

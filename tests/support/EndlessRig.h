#pragma once
// A small endless scene assembled in code for the component tests: the runner with its body,
// the run controller with its bars and panels, the traffic manager with five fixed spawn
// points and four car templates, the helicopter with five drops and five reward objects.
#include <string>
#include <vector>

#include "game/endless/HeliController.h"
#include "game/endless/myGameController.h"
#include "game/endless/myPlayerMoves.h"
#include "game/endless/myTrafficManager.h"
#include "platform/engine.h"
#include "tests/support/Harness.h"

namespace engine {
class Button;
class Image;
class Animator;
}  // namespace engine

namespace endless_test {

inline constexpr float kSpawnAhead = 60.0f;

struct EndlessRig {
    myPlayerMoves* runner = nullptr;
    myGameController* gm = nullptr;
    myTrafficManager* tm = nullptr;
    HeliController* heli = nullptr;
    engine::Image* fuel = nullptr;
    engine::Image* boost = nullptr;
    engine::Button* jumpButton = nullptr;
    engine::Button* boostButton = nullptr;
    engine::Animator* animator = nullptr;
    std::vector<engine::SceneObject*> bravo;
    std::vector<engine::SceneObject*> drops;

    // Loads the rig as build index 2 ("Rig") after a start-up and a menu scene, and runs the
    // frame that loads it (Awake, OnEnable) plus one more (Start).
    static EndlessRig Load(engine::testing::Harness& h, float startSpeed = 0.5f);
    // Finds the parts of a loaded rig again (after a reload).
    static EndlessRig Find();

    // A trigger zone with `tag` (under `parent` when given), far from every body.
    static engine::Collider* Zone(const std::string& tag, engine::SceneObject* parent = nullptr);
    // An object of the loaded scenes by name, active or not.
    static engine::SceneObject* Named(const std::string& name);
    // Runs frames of one physics step each.
    static void Steps(engine::testing::Harness& h, int steps);
    // The runner's animation states started since the last call (the last one of them, as
    // one entry, when any was).
    std::vector<std::string> TakeAnimations();
    int seenPlays = 0;
};

}  // namespace endless_test

#pragma once
// A small career scene for the component tests: flat ground, a level controller with its
// screen pieces, empty level roots and start points, and vehicle templates fitted with the
// parts the career components look for.
#include <string>
#include <vector>

#include "platform/engine.h"
#include "tests/support/Harness.h"

class GameManager;
namespace vehicle {
class VehicleController;
}

namespace career_test {

struct RigOptions {
    int levels = 3;
    bool fuel = true;
    bool minimap = true;
};

// The template decorator: boarding marker, seats (five figures and a driver) with
// DummyCharacters, an animator for the rotation, fuel consumption as asked.
void FitTestVehicles(bool fuel);

// A flat ground of triangles, its top at y = 0.
engine::SceneObject* Ground(float half = 150.0f);

// The level controller with everything it refers to; level i starts at (40 i, 0.3, 0).
GameManager* BuildController(const RigOptions& options);

// Build list: "GamePlay" (the rig), "CarSelection" and "LevelSelection" (empty).
void InstallScenes(engine::testing::Harness& h, RigOptions options = {});

// Frames of exactly one physics step each.
void Steps(engine::testing::Harness& h, int count);

}  // namespace career_test

#pragma once

namespace engine {
class Scene;
}

namespace content {

// PLACEHOLDER for the career scene "GamePlay" until its own builder is in the build list: a
// screen that names the level and leads back to "CarSelection", so that the menus can be
// walked end to end.
void BuildGamePlayPlaceholder(engine::Scene& scene);

}  // namespace content

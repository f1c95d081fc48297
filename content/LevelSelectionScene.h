#pragma once

namespace engine {
class Scene;
}

namespace content {

// "LevelSelection": one button per career level (career::kCareerLevelCount, the count the
// career scene is built with), the endless mode, back, and the loading panel with its bar.
void BuildLevelSelection(engine::Scene& scene);

}  // namespace content

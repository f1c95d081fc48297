#pragma once

namespace engine {
class Scene;
}

namespace content {

// Build index 0: the title card, then the main menu after 5 s.
void BuildStartUp(engine::Scene& scene);

}  // namespace content

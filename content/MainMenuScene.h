#pragma once

namespace engine {
class Scene;
}

namespace content {

// Build index 1: cash, play, links, exit, the rewarded-video offer, the settings panel with
// the menu music, and the space for the promotion tiles ("PromoTiles").
void BuildMainMenu(engine::Scene& scene);

}  // namespace content

#pragma once

namespace engine {
class Scene;
}

namespace content {

// "TreasureHunt": a mini-game shown on top of the current scene; closing it restores the time
// scale and unloads it.
void BuildTreasureHunt(engine::Scene& scene);

}  // namespace content

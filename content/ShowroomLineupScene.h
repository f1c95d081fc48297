#pragma once

namespace engine {
class Scene;
}

namespace content {

// "showroom-lineup": the six vehicle templates side by side in the showroom's room, parked,
// each with its driver; not reached from the menus (the picture of the whole range).
void BuildShowroomLineup(engine::Scene& scene);

}  // namespace content

#pragma once

namespace engine {
class Scene;
}

namespace content {

// The scene "physics-demo": an L of road with checkpoints, two loose crates and a finish
// zone. A rickshaw plans its way over the navigation mesh and drives it by itself; every
// trigger and collision contact it meets is logged ("physics-demo: ..."), and a summary
// line follows when it stops at the finish.
void BuildPhysicsDemo(engine::Scene& scene);

}  // namespace content

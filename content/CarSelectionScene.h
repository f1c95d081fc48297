#pragma once

namespace engine {
class Scene;
}

namespace content {

// "CarSelection": the showroom with every vehicle template at one spot, the orbit camera and
// the shop.
void BuildCarSelection(engine::Scene& scene);

}  // namespace content

#pragma once
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"

namespace engine {
class RectTransform;
}
namespace minimap {
class Minimap;
}

namespace content::career {

// Keeps the career minimap on the HUD's frame whatever the window's shape, and draws on it the
// route that the route guidance lays to the destination (the navigation path's corners, from
// the vehicle on), so the way reads on the map as well as on the road.
class CareerMinimap : public engine::Behaviour {
public:
    engine::Ref<engine::RectTransform> frame;  // the HUD's minimap frame (scene)

    void LateUpdate() override;
};

}  // namespace content::career

#pragma once
// The minimap package (namespace minimap): the scene's minimap and the object it follows.
// Data only: the window layer draws it.
#include <vector>

#include "platform/engine/Color.h"
#include "platform/engine/Component.h"
#include "platform/engine/Rect.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Transform.h"
#include "platform/engine/Vector2.h"

namespace engine {
class SceneObject;
}

namespace minimap {

// A top-down map centred on `target`. `viewRadius` metres from the centre reach the edge of
// the map at zoom 1; a larger zoom shows less. With `rotateWithTarget` the target's heading
// points up on the map.
class Minimap : public engine::Component {
public:
    engine::Ref<engine::Transform> target;
    float zoom = 1.0f;
    float viewRadius = 80.0f;
    bool rotateWithTarget = true;
    engine::Rect screenRect{0.78f, 0.03f, 0.2f,
                            0.2f * 16.0f / 9.0f};  // fractions of the screen, origin top left
    // A way to draw over the map (world points, a polyline); empty for none.
    std::vector<engine::Vector3> route;
    engine::Color routeColor{0.2f, 0.85f, 1.0f, 1.0f};

    bool enabled() const { return enabled_; }
    void SetEnabled(bool v) { enabled_ = v; }

    void SetTarget(engine::SceneObject* object);
    void SetTarget(engine::Transform* t) { target = t; }

    // Where a world point lies on the map: (0, 0) in the centre, edges at +-1, +y up the map.
    // Points beyond the edge give values outside -1..1.
    engine::Vector2 WorldToMap(engine::Vector3 world) const;

    // The first enabled minimap on an active object of the loaded scenes.
    static Minimap* Current();

private:
    bool enabled_ = true;
};

// Points the scene's minimap at `object`; false when the scene has no minimap.
bool SetTarget(engine::SceneObject* object);

}  // namespace minimap

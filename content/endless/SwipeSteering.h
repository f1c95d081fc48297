#pragma once
#include <map>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Vector2.h"

class myPlayerMoves;

namespace content::endless {

// Lane changes by swiping: a finger (or the mouse with its button held) that travels far
// enough sideways changes one lane in that direction, once per stroke.
class SwipeSteering : public engine::Behaviour {
public:
    engine::Ref<myPlayerMoves> runner;
    float threshold = 120.0f;  // screen pixels of sideways travel

    void Update() override;

private:
    struct Stroke {
        engine::Vector2 start;
        bool used = false;
    };
    void Follow(int id, engine::Vector2 position);
    std::map<int, Stroke> strokes_;  // by finger id; kMouse for the mouse
};

}  // namespace content::endless

#pragma once
#include "platform/engine/Color.h"
#include "platform/engine/Component.h"

namespace engine {

// A directional light shining along its transform's forward.
class Light : public Component {
public:
    Color color = Color::white();
    float intensity = 1.0f;
    float ambient = 0.35f;
    bool shadows = true;
};

}  // namespace engine

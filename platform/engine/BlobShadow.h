#pragma once
#include "platform/engine/Component.h"
#include "platform/engine/Vector2.h"

namespace engine {

// A soft dark patch on the ground under the object, turned with it: the shadow of the quality
// levels that draw no shadow map. Data only: the window layer reads it.
class BlobShadow : public Component {
public:
    Vector2 size{1.6f, 3.0f};  // across (x) and along (z) the object, in metres
    float opacity = 0.55f;     // at the centre; it fades to nothing at the rim
    float drop = 0.0f;         // how far below the object's origin the ground is
};

}  // namespace engine

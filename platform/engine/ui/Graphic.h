#pragma once
#include "platform/engine/Behaviour.h"
#include "platform/engine/Color.h"

namespace engine {

class RectTransform;

// Something a canvas draws over its object's rectangle. raycastTarget makes it take pointer
// input: the topmost such graphic under a pointer receives it (and passes it to the nearest
// control on its object or above), so a raycast-target image without a control blocks the
// controls under it. Disabled graphics and inactive objects are neither drawn nor hit.
class Graphic : public Behaviour {
public:
    Color color = Color::white();
    bool raycastTarget = true;

    RectTransform* rectTransform() const;

    // A graphic is drawn and hit while enabled on an active object; subclasses that override
    // these call them.
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine

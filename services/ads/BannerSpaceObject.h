#pragma once
#include "platform/engine.h"

namespace engine {
class RectTransform;
}

// A panel pushed down by the top banner while its screen is open.
class BannerSpaceObject : public engine::Behaviour {
public:
    engine::Ref<engine::RectTransform> rectTransform;
    float extraSpace = 0;
    bool isStretchedAnchor = true;
    void OnEnable() override;
    void OnDisable() override;
};

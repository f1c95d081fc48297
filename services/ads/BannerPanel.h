#pragma once
#include "platform/engine.h"

namespace engine {
class RectTransform;
}

// A strip sized to the top banner while its screen is open.
class BannerPanel : public engine::Behaviour {
public:
    engine::Ref<engine::RectTransform> rectTransform;
    void OnEnable() override;
    void OnDisable() override;
};

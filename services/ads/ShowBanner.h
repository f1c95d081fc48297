#pragma once
#include "platform/engine.h"

// Requests the top banner while its screen is open.
class ShowBanner : public engine::Behaviour {
public:
    bool hideBannerOnPanelClose = false;
    void OnEnable() override;
    void OnDisable() override;
};

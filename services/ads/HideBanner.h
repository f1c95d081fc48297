#pragma once
#include "platform/engine.h"

// Withdraws the top banner while its screen is open.
class HideBanner : public engine::Behaviour {
public:
    bool showBannerOnPanelClose = false;
    void OnEnable() override;
    void OnDisable() override;
};

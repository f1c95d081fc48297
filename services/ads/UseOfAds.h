#pragma once
#include "platform/engine.h"

// A test panel of immediate-mode buttons for the ad formats.
class UseOfAds : public engine::Behaviour {
public:
    void Start() override;
    void OnGUI() override;
};

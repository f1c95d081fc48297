#pragma once
#include "platform/engine.h"

// Asks for an interstitial when its screen opens (with `useAtEnable`) or from a button.
class ShowInterstitial : public engine::Behaviour {
public:
    bool useAtEnable = false;
    void OnEnable() override;
    void ShowInt();
    void ShowExtraInt();
};

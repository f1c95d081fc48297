#pragma once
#include "platform/engine/Behaviour.h"

namespace Tarnwick::Ads {

// Hides the rectangle banner while its screen is open.
class ReactBannerHide : public engine::Behaviour {
public:
    bool showReactOnClose = true;
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Tarnwick::Ads

#pragma once
#include <cstdint>
#include <string>

#include "platform/engine/Rect.h"

namespace primary_ads {

// One thing the sandbox network has on screen, as plain data for the window layer: a banner or
// the full-screen ad / form on top. Close and Click act on the live overlay with this id and do
// nothing once it is gone.
struct AdOverlay {
    enum class Kind {
        Banner,
        Interstitial,
        Rewarded,
        AppOpen,
        BannerContent,
        ConsentForm,
        PrivacyOptionsForm
    };

    uint64_t id = 0;
    Kind kind = Kind::Banner;
    std::string adUnitId;
    engine::Rect rect;  // screen pixels, origin at the top-left corner, y down
    std::string label;
    double secondsShown = 0;  // real time on screen
    bool closable = true;     // rewarded ads: only once the reward time has passed
    double secondsUntilClosable = 0;
    bool rewardEarned = false;

    void Close() const;
    void Click() const;
};

const char* ToString(AdOverlay::Kind kind);

}  // namespace primary_ads

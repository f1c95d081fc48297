#pragma once
#include <cstdint>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Rect.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Vector2.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/primary_ads/AdPosition.h"
#include "services/ads/ReactBanner.h"

namespace content::career {

// Arranges the pause card around the rectangle banner, which the network shows at 300 x 250 dp
// and never scales, so that it covers none of the card's buttons at any screen size and
// density: the title above the banner and the buttons in a row below it where the screen is
// tall enough; else the title and the buttons in a column beside it, the banner centred or,
// with less room, in the top right corner; else the banner is not shown, and the log says so.
// It sits on the panel, so it arranges the card as the panel opens, before the banner's object
// under the card wakes, and again whenever the screen changes.
class PauseCardLayout : public engine::Behaviour {
public:
    engine::Ref<engine::RectTransform> card;
    engine::Ref<engine::RectTransform> title;
    std::vector<engine::Ref<engine::RectTransform>> buttons;  // in reading order
    engine::Ref<Tarnwick::Ads::ReactBanner> banner;           // shows the banner while its object is active

    struct Plan {
        enum class Kind { Row, Column, None };
        Kind kind = Kind::None;
        primary_ads::AdPosition position = primary_ads::AdPosition::Center;
        // Canvas units, relative to the panel's centre: the card, the centres of the title and
        // the buttons, and the title's width.
        engine::Rect card;
        engine::Vector2 title;
        float titleWidth = 0;
        std::vector<engine::Vector2> buttons;
    };
    // The arrangement on a panel of `panel` canvas units for a banner of `rectangle` canvas
    // units and `count` buttons of `button` size.
    static Plan Arrange(engine::Vector2 panel, engine::Vector2 rectangle, engine::Vector2 button,
                        size_t count);
    // Where the network puts a banner of `size` at `position` on that panel.
    static engine::Rect BannerRect(engine::Vector2 panel, engine::Vector2 size,
                                   primary_ads::AdPosition position);

    // Whether the arrangement in force has room for the banner.
    bool HasRoomForBanner() const { return shown_ != Plan::Kind::None; }

    void OnEnable() override;
    void Update() override;

private:
    void Layout();

    uint64_t screenVersion_ = 0;
    float dpi_ = 0;
    Plan::Kind shown_ = Plan::Kind::Row;
};

}  // namespace content::career

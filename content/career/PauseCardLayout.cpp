/*
 * Fits the pause card, its title and its buttons around a banner whose size the card cannot
 * change. OnEnable checks the references and calls Layout, which measures the screen in canvas
 * units, has Arrange choose a plan, applies it and then moves, shows or hides the banner's object.
 * Arrange and BannerRect are plain geometry, with the origin at the panel's centre and y upwards,
 * and touch no scene objects. Update runs Layout again when the screen version or dpi differs from
 * what the last run stored.
 */
#include "content/career/PauseCardLayout.h"

#include <algorithm>
#include <cstdio>

#include "platform/engine/Check.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Screen.h"
#include "platform/primary_ads/AdSize.h"
#include "platform/primary_ads/ScreenMetrics.h"

using namespace engine;
using primary_ads::AdPosition;

namespace content::career {

namespace {
constexpr float kMargin = 24.0f;   // from the screen's edges
constexpr float kGap = 30.0f;      // between the banner and the title or a button
constexpr float kPad = 40.0f;      // of the card around what it holds
constexpr float kSpacing = 40.0f;  // between the buttons of a row
constexpr float kLine = 30.0f;     // between the lines of a column
constexpr float kTitleHeight = 110.0f;
const Vector2 kCard{1100, 900};  // the card's size when the banner leaves it room
constexpr float kTitleWidth = 1040.0f;

// The smallest rectangle holding both, within the panel.
Rect Union(const Rect& a, const Rect& b, Vector2 panel) {
    // Clamping each edge to half the panel keeps the padded card from reaching past the screen.
    const float x0 = std::max(-panel.x / 2, std::min(a.xMin(), b.xMin()));
    const float y0 = std::max(-panel.y / 2, std::min(a.yMin(), b.yMin()));
    const float x1 = std::min(panel.x / 2, std::max(a.xMax(), b.xMax()));
    const float y1 = std::min(panel.y / 2, std::max(a.yMax(), b.yMax()));
    return {x0, y0, x1 - x0, y1 - y0};
}

Rect Grow(const Rect& r, float by) {
    return {r.x - by, r.y - by, r.width + 2 * by, r.height + 2 * by};
}
}  // namespace

// Knows just the two positions that Arrange tries; a new one there needs its case here. A 600 x
// 500 banner at the top right of a 1920 x 1080 panel starts at (360, 40), its lower left corner.
Rect PauseCardLayout::BannerRect(Vector2 panel, Vector2 size, AdPosition position) {
    switch (position) {
        case AdPosition::TopRight:
            return {panel.x / 2 - size.x, panel.y / 2 - size.y, size.x, size.y};
        case AdPosition::Center:
            return {-size.x / 2, -size.y / 2, size.x, size.y};
        default:
            break;
    }
    RICKSHAW_CHECK(false, "PauseCardLayout: no arrangement for that banner position");
    return {};
}

PauseCardLayout::Plan PauseCardLayout::Arrange(Vector2 panel, Vector2 rectangle, Vector2 button,
                                               size_t count) {
    Plan plan;
    const float n = static_cast<float>(count);
    // A plan returned untouched has kind None, which tells Layout to keep the banner off.
    if (rectangle.x > panel.x || rectangle.y > panel.y) return plan;  // not on the screen at all

    // Title above the centred banner, buttons in a row below it, as far from the middle as
    // the banner asks and at least where the roomy card has them.
    const float reach = std::max(kCard.y / 2 - kPad - button.y / 2, rectangle.y / 2 + kGap + button.y / 2);
    const float row = n * button.x + (n - 1) * kSpacing;
    if (reach + button.y / 2 + kMargin <= panel.y / 2 && row + 2 * kMargin <= panel.x) {
        plan.kind = Plan::Kind::Row;
        plan.position = AdPosition::Center;
        const float width = std::min(panel.x, std::max({kCard.x, row + 2 * kPad, rectangle.x + 2 * kPad}));
        const float height = std::min(panel.y, std::max(kCard.y, 2 * (reach + button.y / 2 + kPad)));
        plan.card = {-width / 2, -height / 2, width, height};
        plan.title = {0, reach};
        plan.titleWidth = kTitleWidth;
        // Three buttons 300 wide make a row of 980, with centres at -340, 0 and 340.
        for (size_t i = 0; i < count; ++i)
            plan.buttons.push_back(
                {-row / 2 + static_cast<float>(i) * (button.x + kSpacing) + button.x / 2, -reach});
        return plan;
    }

    // The title and the buttons in a column left of the banner.
    const float column = kTitleHeight + n * (button.y + kLine);
    if (column + 2 * kMargin > panel.y) return plan;
    // The centre is tried first; the corner leaves more room on the left. On a panel 1400 wide
    // with a 900 banner the centre leaves 196, too little for a 300 button, while the corner
    // leaves 446.
    for (AdPosition position : {AdPosition::Center, AdPosition::TopRight}) {
        const Rect banner = BannerRect(panel, rectangle, position);
        const float left = -panel.x / 2 + kMargin, right = banner.xMin() - kGap;
        if (right - left < button.x) continue;
        plan.kind = Plan::Kind::Column;
        plan.position = position;
        const float x = (left + right) / 2;
        // Only the buttons decide whether the column fits; the title shrinks to the space.
        plan.titleWidth = std::min(kTitleWidth, right - left);
        plan.title = {x, column / 2 - kTitleHeight / 2};
        // Stacks downwards from the column's top: for the 560 column the title is at 225 and the
        // buttons at 80, -70 and -220, the last ending at -280.
        for (size_t i = 0; i < count; ++i)
            plan.buttons.push_back({x, column / 2 - kTitleHeight - kLine -
                                           static_cast<float>(i) * (button.y + kLine) - button.y / 2});
        const Rect held{x - plan.titleWidth / 2, -column / 2, plan.titleWidth, column};
        plan.card = Union(Grow(held, kPad), Grow(banner, kPad), panel);
        return plan;
    }
    return plan;
}

void PauseCardLayout::OnEnable() {
    if (!Required(card, "card") || !Required(title, "title") || !RequiredEach(buttons, "buttons") ||
        !Required(banner, "banner"))
        return;
    Layout();
}

void PauseCardLayout::Update() {
    if (Screen::version() != screenVersion_ || primary_ads::CurrentScreen().dpi != dpi_) Layout();
}

void PauseCardLayout::Layout() {
    // Update can get here even when OnEnable found a reference missing, so the check is repeated.
    if (!card || !title || !banner || buttons.empty() || !buttons.front()) return;
    // Stored before the work, so Update stays quiet until the next change.
    screenVersion_ = Screen::version();
    const primary_ads::ScreenMetrics screen = primary_ads::CurrentScreen();
    dpi_ = screen.dpi;
    const Canvas* canvas = card->gameObject()->GetComponentInParent<Canvas>();
    const float scale = canvas ? canvas->scaleFactor() : 1.0f;
    // Pixels divided by the canvas scale give canvas units, the unit of the button sizes: 1920
    // pixels at scale 1.5 are 1280.
    const Vector2 panel{screen.width / scale, screen.height / scale};
    const Vector2 rectangle{primary_ads::AdSize::MediumRectangle.WidthInPixels() / scale,
                            primary_ads::AdSize::MediumRectangle.HeightInPixels() / scale};
    // The first button's size stands for all of them.
    const Plan plan = Arrange(panel, rectangle, buttons.front()->rect().size(), buttons.size());

    auto place = [](RectTransform& r, Vector2 centre) {
        // With anchors and pivot in the middle, the position is the offset from the parent's
        // centre to the element's own.
        r.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        r.SetPivot({0.5f, 0.5f});
        r.SetAnchoredPosition(centre);
    };
    if (plan.kind != Plan::Kind::None) {
        // The plan counts from the panel's centre; subtracting the card's centre makes title and
        // buttons relative to the card, which a column can put off centre.
        const Vector2 middle = plan.card.center();
        place(*card, middle);
        card->SetSizeDelta(plan.card.size());
        place(*title, plan.title - middle);
        title->SetSizeDelta({plan.titleWidth, kTitleHeight});
        for (size_t i = 0; i < buttons.size(); ++i)
            if (buttons[i]) place(*buttons[i], plan.buttons[i] - middle);
    } else {
        // The plain card; the banner stays away.
        place(*card, {0, 0});
        // Half of 640 is the 320 used below: the title's centre is at 225, and a button 120 high
        // at -220.
        card->SetSizeDelta({kCard.x, 640});
        place(*title, {0, 320 - kPad - kTitleHeight / 2});
        const float n = static_cast<float>(buttons.size()), width = buttons.front()->rect().width;
        const float row = n * width + (n - 1) * kSpacing;
        for (size_t i = 0; i < buttons.size(); ++i)
            if (buttons[i])
                place(*buttons[i], {-row / 2 + static_cast<float>(i) * (width + kSpacing) + width / 2,
                                    -320 + kPad + buttons[i]->rect().height / 2});
    }

    SceneObject* room = banner->gameObject();
    // Compared before the new position overwrites the old one, and written before the object is
    // switched on, so the banner wakes with the right one.
    const bool moved = banner->bannerPosition != plan.position;
    banner->bannerPosition = plan.position;
    if (plan.kind == Plan::Kind::None) {
        // Warns on the change to no room, not on every layout; shown_ starts as Row, so a first
        // layout without room warns too.
        if (shown_ != Plan::Kind::None) {
            char text[200];
            // snprintf cuts the message short if the object's name is too long for the buffer.
            std::snprintf(text, sizeof text,
                          "PauseCardLayout on %s: no room for the 300x250 dp rectangle banner clear of the "
                          "buttons on a %dx%d screen at %.0f dpi; it is not shown",
                          name().c_str(), screen.width, screen.height, screen.dpi);
            Log::Warning(text);
        }
        room->SetActive(false);
    } else if (moved && room->activeSelf()) {
        room->SetActive(false);  // shown again where it now goes
        room->SetActive(true);
    } else {
        room->SetActive(true);
    }
    // Set last, because the warning above compares against the previous plan.
    shown_ = plan.kind;
}

}  // namespace content::career

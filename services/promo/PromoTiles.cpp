/*
 * Builds promotion tiles from code instead of a scene: the area is cut into equal columns, and
 * each column gets a panel holding the picture on the left and the title above a badge on the
 * right. The tile object stays inactive until its displayer has the references it works with, and
 * activating it is the last step. From then on the displayer decides when the panel shows.
 */
#include "services/promo/PromoTiles.h"

#include <algorithm>
#include <string>

#include "platform/engine/SceneObject.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "services/promo/CrossPromoItemDisplayer.h"

namespace Tarnwick::Promo {

namespace {

constexpr float kGap = 24.0f;        // between tiles, canvas units
constexpr float kInset = 8.0f;       // inside a tile's panel
constexpr float kImageShare = 0.7f;  // of the panel's width, left of the title column

// Anchors are fractions of the parent, so a part follows its parent's size; the inset then moves
// the four edges inwards, which is why the upper offset is negative.
engine::RectTransform* Part(const std::string& name, engine::Transform* parent, engine::Vector2 anchorMin,
                            engine::Vector2 anchorMax, float inset) {
    engine::RectTransform* rect = engine::RectTransform::Create(name, parent);
    rect->SetAnchors(anchorMin, anchorMax);
    rect->SetOffsetMin({inset, inset});
    rect->SetOffsetMax({-inset, -inset});
    return rect;
}

CrossPromoItemDisplayer* BuildTile(engine::RectTransform& area, int index, int count) {
    // With a count of 3, tile 1 runs from 1/3 to 2/3 of the area's width.
    const float left = static_cast<float>(index) / static_cast<float>(count);
    const float right = static_cast<float>(index + 1) / static_cast<float>(count);
    engine::RectTransform* tileRect =
        Part("PromoTile" + std::to_string(index), &area, {left, 0.0f}, {right, 1.0f}, 0.0f);
    // Neighbours give up half the gap each, 12 + 12 = 24 units, while the outer edges of the first
    // and last tile stay flush with the area.
    tileRect->SetOffsetMin({index == 0 ? 0.0f : kGap / 2, 0.0f});
    tileRect->SetOffsetMax({index == count - 1 ? 0.0f : -kGap / 2, 0.0f});
    engine::SceneObject* tile = tileRect->gameObject();

    engine::RectTransform* panelRect = Part("Panel", tileRect, {0, 0}, {1, 1}, 0.0f);
    engine::SceneObject* panel = panelRect->gameObject();
    auto* background = panel->AddComponent<engine::Image>();
    background->color = {1.0f, 1.0f, 1.0f, 0.92f};
    auto* button = panel->AddComponent<engine::Button>();
    button->targetGraphic = engine::Ref<engine::Graphic>(background);

    // In a panel 400 units wide the picture's column is 280, less 8 on either side: 264. Title and
    // badge share the remaining 120, split at 42% of the height.
    engine::RectTransform* pictureRect = Part("Image", panelRect, {0, 0}, {kImageShare, 1}, kInset);
    auto* picture = pictureRect->gameObject()->AddComponent<engine::Image>();
    picture->preserveAspect = true;

    engine::RectTransform* titleRect = Part("Title", panelRect, {kImageShare, 0.42f}, {1, 1}, kInset);
    auto* title = titleRect->gameObject()->AddComponent<engine::Text>();
    title->fontSize = 24;
    title->fontStyle = engine::Text::FontStyle::Bold;
    title->color = {0.12f, 0.12f, 0.14f, 1.0f};
    title->alignment = engine::TextAnchor::UpperLeft;

    engine::RectTransform* badgeRect = Part("GetOnGoogle", panelRect, {kImageShare, 0}, {1, 0.42f}, kInset);
    engine::SceneObject* badge = badgeRect->gameObject();
    badge->AddComponent<engine::Image>()->color = engine::Color::black();
    engine::RectTransform* badgeTextRect = Part("Label", badgeRect, {0, 0}, {1, 1}, 4.0f);
    auto* badgeText = badgeTextRect->gameObject()->AddComponent<engine::Text>();
    badgeText->text = "GET IT ON\nGoogle Play";
    badgeText->fontSize = 16;
    badgeText->color = engine::Color::white();
    badgeText->alignment = engine::TextAnchor::MiddleCenter;

    // References first, component last: its OnEnable hides the panel and asks for an app.
    panel->SetActive(false);
    // Adding the displayer to an inactive object holds its OnEnable back until the activation
    // below, when the references are set.
    tile->SetActive(false);
    auto* displayer = tile->AddComponent<CrossPromoItemDisplayer>();
    displayer->title = engine::Ref<engine::Text>(title);
    displayer->mainPanel = engine::Ref<engine::SceneObject>(panel);
    displayer->image = engine::Ref<engine::Image>(picture);
    displayer->playButton = engine::Ref<engine::Button>(button);
    displayer->getOnGoogle = engine::Ref<engine::SceneObject>(badge);
    tile->SetActive(true);
    return displayer;
}

}  // namespace

std::vector<CrossPromoItemDisplayer*> BuildPromoTiles(engine::RectTransform& area, int count) {
    std::vector<CrossPromoItemDisplayer*> tiles;
    // A negative count gives an empty result, and with 0 the loop never reaches the division by
    // count.
    count = std::max(count, 0);
    for (int i = 0; i < count; ++i) tiles.push_back(BuildTile(area, i, count));
    return tiles;
}

}  // namespace Tarnwick::Promo

#include "services/tutorial/TutorialViewBuilder.h"

#include <string>

#include "platform/engine/SceneObject.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/ContentSizeFitter.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "services/tutorial/TutorialArt.h"
#include "services/tutorial/TutorialPointerType.h"
#include "services/tutorial/TutorialRipple.h"
#include "services/tutorial/TutorialView.h"

using engine::Color;
using engine::Image;
using engine::RectTransform;
using engine::Vector2;

namespace Tarnwick::Tutorial {

namespace {

// Reaches past the screen from a frame anywhere on it, whatever the canvas's aspect.
constexpr float kMaskReach = 6000.0f;
constexpr float kBorder = 6.0f;
// Room between the highlighted control and the description for the arrow.
constexpr float kArrowSize = 48.0f;
constexpr int kDescriptionFontSize = 40;
const Color kMaskColor{0, 0, 0, TutorialView::DEFAULT_POINTER_ALPHA};

RectTransform* Child(const std::string& name, engine::Transform* parent) {
    return RectTransform::Create(name, parent);
}

// A rectangle hanging off one side of its parent: anchored along that edge, pivot on it.
RectTransform* Edge(const std::string& name, RectTransform* parent, Vector2 anchorMin, Vector2 anchorMax,
                    Vector2 pivot, Vector2 sizeDelta) {
    RectTransform* r = Child(name, parent);
    r->SetAnchors(anchorMin, anchorMax);
    r->SetPivot(pivot);
    r->SetSizeDelta(sizeDelta);
    r->SetAnchoredPosition({0, 0});
    return r;
}

Image* Paint(RectTransform* r, Color color, bool raycastTarget) {
    auto* image = r->gameObject()->AddComponent<Image>();
    image->color = color;
    image->raycastTarget = raycastTarget;
    return image;
}

// The four sides around a frame: left and right span the full height, top and bottom the
// frame's width, so together they cover everything but the frame.
void Surround(const std::string& name, RectTransform* frame, float thickness, float overlap, Color color,
              bool raycastTarget) {
    const float tall = 2.0f * overlap;
    Paint(Edge(name, frame, {0, 0}, {0, 1}, {1, 0.5f}, {thickness, tall}), color, raycastTarget);
    Paint(Edge(name, frame, {1, 0}, {1, 1}, {0, 0.5f}, {thickness, tall}), color, raycastTarget);
    Paint(Edge(name, frame, {0, 1}, {1, 1}, {0.5f, 0}, {0, thickness}), color, raycastTarget);
    Paint(Edge(name, frame, {0, 0}, {1, 0}, {0.5f, 1}, {0, thickness}), color, raycastTarget);
}

Color BorderColor(TutorialPointerType type) {
    switch (type) {
        case TutorialPointerType::ShopBuy:
            return {0.35f, 0.92f, 0.4f, 1.0f};
        case TutorialPointerType::ShopExit:
            return {1.0f, 0.58f, 0.16f, 1.0f};
        case TutorialPointerType::Default:
            break;
    }
    return {1.0f, 0.86f, 0.3f, 1.0f};
}

TutorialView::Pointer BuildPointer(RectTransform* root, TutorialPointerType type) {
    RectTransform* panel = Child("Pointer" + ToString(type), root);
    panel->Stretch();

    // The frame is see-through and takes no clicks, so the highlighted control stays usable;
    // its clickable children are the mask. The border strips share the frame's name, which
    // keeps the overlay from recolouring them with the mask.
    RectTransform* frame = Child("PointerFrame", panel);
    frame->SetSizeDelta({200, 100});
    Image* frameImage = Paint(frame, Color::clear(), false);
    Surround("Mask", frame, kMaskReach, kMaskReach, kMaskColor, true);
    Surround("PointerFrame", frame, kBorder, kBorder, BorderColor(type), false);

    // Larger than the frame by the arrow on every side: the panel touches this rectangle
    // corner to corner and the arrow fills the gap towards the frame.
    RectTransform* place = Child("PlaceForDescription", frame);
    place->SetAnchors({0, 0}, {1, 1});
    place->SetSizeDelta({2.0f * kArrowSize, 2.0f * kArrowSize});
    place->SetAnchoredPosition({0, 0});

    panel->gameObject()->SetActive(false);
    return {type, panel, frameImage, place};
}

engine::Button* SkipButton(const std::string& name, RectTransform* root, Vector2 corner, float inset) {
    RectTransform* r = Child(name, root);
    r->SetAnchors(corner, corner);
    r->SetPivot(corner);
    r->SetSizeDelta({220, 90});
    r->SetAnchoredPosition({corner.x > 0.5f ? -inset : inset, corner.y > 0.5f ? -inset : inset});
    Paint(r, {0.12f, 0.13f, 0.16f, 0.9f}, true);
    auto* button = r->gameObject()->AddComponent<engine::Button>();
    RectTransform* caption = Child("Label", r);
    caption->Stretch();
    auto* text = caption->gameObject()->AddComponent<engine::Text>();
    text->text = "Skip";
    text->fontSize = 40;
    text->fontStyle = engine::Text::FontStyle::Bold;
    text->alignment = engine::TextAnchor::MiddleCenter;
    text->horizontalOverflow = engine::Text::HorizontalWrapMode::Overflow;
    text->raycastTarget = false;
    r->gameObject()->SetActive(false);
    return button;
}

}  // namespace

TutorialView* BuildTutorialView(RectTransform& canvasRoot) {
    RectTransform* root = Child("TutorialView", &canvasRoot);
    root->Stretch();
    // Built inactive so that the overlay registers with every reference in place.
    root->gameObject()->SetActive(false);
    auto* canvas = root->gameObject()->AddComponent<engine::Canvas>();
    canvas->overrideSorting = true;
    canvas->sortingOrder = kTutorialSortingOrder;
    root->gameObject()->AddComponent<engine::Button>();
    auto* view = root->gameObject()->AddComponent<TutorialView>();

    for (TutorialPointerType type :
         {TutorialPointerType::Default, TutorialPointerType::ShopBuy, TutorialPointerType::ShopExit})
        view->pointers.push_back(BuildPointer(root, type));

    RectTransform* ripple = Child("Ripple", root);
    ripple->SetSizeDelta({160, 160});
    Paint(ripple, Color::white(), false)->sprite = TutorialArt::RingSprite();
    ripple->gameObject()->AddComponent<TutorialRipple>();
    ripple->gameObject()->SetActive(false);
    view->rippleTf = ripple;

    RectTransform* arrow = Child("DescriptionArrow", root);
    arrow->SetSizeDelta({kArrowSize, kArrowSize});
    Paint(arrow, Color::white(), false)->sprite = TutorialArt::ArrowSprite();
    arrow->gameObject()->SetActive(false);
    view->descriptionArrow = arrow;

    RectTransform* panel = Child("DescriptionPanel", root);
    panel->SetSizeDelta({400, 120});
    Paint(panel, Color::white(), true)->sprite = TutorialArt::PanelSprite();
    auto* fitter = panel->gameObject()->AddComponent<engine::ContentSizeFitter>();
    fitter->horizontalFit = engine::ContentSizeFitter::FitMode::PreferredSize;
    fitter->verticalFit = engine::ContentSizeFitter::FitMode::PreferredSize;
    fitter->padding = {72, 48};
    RectTransform* textRect = Child("DescriptionText", panel);
    textRect->Stretch(36, 24, 36, 24);
    auto* text = textRect->gameObject()->AddComponent<engine::Text>();
    text->fontSize = kDescriptionFontSize;
    text->alignment = engine::TextAnchor::MiddleCenter;
    text->horizontalOverflow = engine::Text::HorizontalWrapMode::Overflow;
    text->verticalOverflow = engine::Text::VerticalWrapMode::Overflow;
    text->raycastTarget = false;
    panel->gameObject()->SetActive(false);
    view->descriptionPanel = panel;
    view->descriptionText = text;
    view->descriptionSizeFitter = fitter;

    view->skipTutorialButton = SkipButton(kSkipTutorialButtonName, root, {1, 1}, 40);
    view->gameTutorialSkipButton = SkipButton("GameTutorialSkipButton", root, {0, 1}, 40);

    // Swallows every tap while the pointer moves into place: a control without interaction
    // keeps the taps from reaching the overlay's own button as well.
    RectTransform* blocker = Child("ClickBlocker", root);
    blocker->Stretch();
    Paint(blocker, Color::clear(), true);
    blocker->gameObject()->AddComponent<engine::Button>()->interactable = false;
    blocker->gameObject()->SetActive(false);
    view->clickBlocker = blocker->gameObject();

    root->gameObject()->SetActive(true);
    return view;
}

}  // namespace Tarnwick::Tutorial

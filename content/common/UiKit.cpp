/*
 * Builds interface pieces in layers: a rectangle is created under a parent, an image or text
 * component is added to that same object, and buttons, panels and bars are composed from those
 * steps. Nothing is remembered between calls, so callers keep the returned pointers to change a
 * piece later. Child order matters, because the icon code finds a button's caption as its first
 * child.
 */
#include "content/common/UiKit.h"

#include <algorithm>

#include "platform/engine/SceneObject.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"

using namespace engine;

namespace content::ui {

namespace {
// Panel alone uses these two; the palette in UiControls.h has its own kShade and kCard with other
// values, so a change here does not reach it.
const Color kShade{0.0f, 0.0f, 0.0f, 0.6f};
const Color kCard{0.12f, 0.13f, 0.16f, 0.95f};
}  // namespace

RectTransform* Place(const std::string& name, Transform* parent, Vector2 anchor, Vector2 position,
                     Vector2 size, bool active) {
    RectTransform* r = RectTransform::Create(name, parent);
    // With both anchors on one point the size delta is the plain size, and with the pivot there
    // too the position is an offset from that point: anchor {1, 1} and position {-40, -40} leave
    // 40 units to the parent's top and right edges.
    r->SetAnchors(anchor, anchor);
    r->SetPivot(anchor);
    r->SetSizeDelta(size);
    r->SetAnchoredPosition(position);
    r->gameObject()->SetActive(active);
    return r;
}

RectTransform* Fill(const std::string& name, Transform* parent, bool active, float inset) {
    RectTransform* r = RectTransform::Create(name, parent);
    r->Stretch(inset, inset, inset, inset);
    r->gameObject()->SetActive(active);
    return r;
}

Image* Paint(RectTransform* rect, Color color, bool raycastTarget) {
    auto* image = rect->gameObject()->AddComponent<Image>();
    image->color = color;
    image->raycastTarget = raycastTarget;
    return image;
}

Text* Label(RectTransform* rect, const std::string& text, int fontSize, Color color, TextAnchor alignment,
            bool bold) {
    auto* t = rect->gameObject()->AddComponent<Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->color = color;
    t->alignment = alignment;
    t->fontStyle = bold ? Text::FontStyle::Bold : Text::FontStyle::Normal;
    // A press on a caption must reach the button face under it, so text never takes the pointer.
    t->raycastTarget = false;
    return t;
}

Button* MakeButton(const std::string& name, Transform* parent, Vector2 anchor, Vector2 position, Vector2 size,
                   const std::string& caption, int fontSize, Color face) {
    RectTransform* r = Place(name, parent, anchor, position, size);
    Image* faceImage = Paint(r, face);
    // A fifth of the shorter side, at most 18: a 110-unit square would get 22 and is held to 18,
    // while a button 60 high gets 12.
    faceImage->cornerRadius = std::min(18.0f, std::min(size.x, size.y) * 0.2f);
    faceImage->dropShadow = face.a >= 0.99f;  // a see-through face over the game casts none
    auto* button = r->gameObject()->AddComponent<Button>();
    // The face colour under a tint: a little dimmer at rest, full when hovered, dark when held.
    button->colors.normalColor = {0.9f, 0.9f, 0.9f, 1.0f};
    button->colors.highlightedColor = Color::white();
    button->colors.pressedColor = {0.62f, 0.62f, 0.62f, 1.0f};
    // This has to stay the first child made, since AddIcon looks for the caption at children()[0].
    Text* label = Label(Fill("Label", r, true, 6.0f), caption, fontSize);
    label->horizontalOverflow = Text::HorizontalWrapMode::Overflow;
    label->resizeTextForBestFit = true;
    label->resizeTextMinSize = std::max(12, fontSize / 2);
    return button;
}

Image* IconImage(RectTransform* rect, icons::Icon icon, Color tint) {
    Image* image = Paint(rect, tint, false);
    image->sprite = icons::Get(icon);
    image->preserveAspect = true;
    return image;
}

Image* AddIcon(Button* button, icons::Icon icon, bool besideCaption) {
    auto* face = button->GetComponent<RectTransform>();
    Text* caption = face->transform()->childCount() > 0
                        ? face->transform()->children()[0]->gameObject()->GetComponent<Text>()
                        : nullptr;
    const Vector2 size = face->rect().size();
    const float side = std::min(size.x, size.y) * (besideCaption ? 0.62f : 0.7f);
    if (!besideCaption) {
        // Only the text is emptied; the label object stays, so it is still the first child.
        if (caption) caption->text.clear();
        return IconImage(Place("Icon", face, {0.5f, 0.5f}, {0, 0}, {side, side}), icon);
    }
    if (caption) {
        auto* rect = caption->GetComponent<RectTransform>();
        // The icon starts 14 units in and is `side` wide, so this margin leaves 4 units between
        // the two. On a 380 x 130 button the side is 80.6 and the caption begins at 98.6.
        rect->Stretch(side + 18.0f, 6.0f, 6.0f, 6.0f);
    }
    return IconImage(Place("Icon", face, {0.0f, 0.5f}, {14.0f, 0}, {side, side}), icon);
}

Image* Frame(RectTransform* rect, Color color, float cornerRadius) {
    Image* image = Paint(rect, color);
    image->cornerRadius = cornerRadius;
    image->dropShadow = true;
    return image;
}

SceneObject* Panel(const std::string& name, Transform* parent, const std::string& title, Color titleColor) {
    RectTransform* panel = Fill(name, parent, false);
    // Paint's default makes the shade a raycast target, so a shown panel keeps presses from what
    // lies beneath.
    Paint(panel, kShade);
    RectTransform* card = Place("Card", panel, {0.5f, 0.5f}, {0, 0}, {1100, 640});
    Frame(card, kCard);
    Label(Place("Title", card, {0.5f, 1.0f}, {0, -30}, {1040, 110}), title, 72, titleColor);
    return panel->gameObject();
}

Image* Bar(const std::string& name, Transform* parent, Vector2 anchor, Vector2 position, Vector2 size,
           Color color, float level) {
    RectTransform* track = Place(name + "Frame", parent, anchor, position, size);
    Paint(track, Color{0, 0, 0, 0.55f}, false);
    Image* fill = Paint(Fill(name, track, true, 5.0f), color, false);
    // Filled mode lets the level crop the image while its rectangle stays the same size, so later
    // changes need only SetFillAmount.
    fill->type = Image::Type::Filled;
    fill->fillMethod = Image::FillMethod::Horizontal;
    fill->SetFillAmount(level);
    return fill;
}

}  // namespace content::ui

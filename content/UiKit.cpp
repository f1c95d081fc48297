/*
 * Assembles the UI controls in layers. MakeRect and MakeFill create and position the objects,
 * Paint and AddText put a graphic on them, and the button, slider and bar builders combine these
 * into small hierarchies. The names and child order inside a hierarchy matter, since ButtonLabel
 * finds the caption by position.
 */
#include "content/UiKit.h"

#include "platform/engine/SceneObject.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/Text.h"

using namespace engine;

namespace content::ui {

Canvas* MakeCanvas(const std::string& name, int sortingOrder) {
    Canvas* canvas = Canvas::Create(name);
    canvas->sortingOrder = sortingOrder;
    canvas->SetScaleMode(Canvas::ScaleMode::ScaleWithScreenSize);
    canvas->SetMatchWidthOrHeight(0.5f);
    return canvas;
}

RectTransform* MakeRect(const std::string& name, Transform* parent, Place place, bool active) {
    RectTransform* r = RectTransform::Create(name, parent);
    // With both anchors on one point, the size delta is the rectangle's full size and does not
    // follow the parent's. Sharing that point as pivot measures the offset edge to edge: anchor
    // {0.5, 0} with position {0, 40} leaves the bottom edge 40 units above the parent's.
    r->SetAnchors(place.anchor, place.anchor);
    r->SetPivot(place.anchor);
    r->SetSizeDelta(place.size);
    r->SetAnchoredPosition(place.position);
    r->gameObject()->SetActive(active);
    return r;
}

RectTransform* MakeFill(const std::string& name, Transform* parent, bool active, float inset) {
    RectTransform* r = RectTransform::Create(name, parent);
    r->Stretch(inset, inset, inset, inset);
    r->gameObject()->SetActive(active);
    return r;
}

namespace {
Image* Paint(RectTransform* r, Color color, bool raycastTarget) {
    auto* image = r->gameObject()->AddComponent<Image>();
    image->color = color;
    image->raycastTarget = raycastTarget;
    return image;
}
}  // namespace

Image* MakeImage(const std::string& name, Transform* parent, Place place, Color color, bool raycastTarget) {
    return Paint(MakeRect(name, parent, place), color, raycastTarget);
}

Image* MakePanel(const std::string& name, Transform* parent, Color color, bool active) {
    return Paint(MakeFill(name, parent, active), color, true);
}

Text* AddText(RectTransform* rect, const std::string& text, int fontSize, Color color, TextAnchor alignment) {
    auto* t = rect->gameObject()->AddComponent<Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->color = color;
    t->alignment = alignment;
    t->fontStyle = Text::FontStyle::Bold;
    // Text on a control must let the pointer through to the face image below it, which is the
    // graphic that takes the press.
    t->raycastTarget = false;
    return t;
}

Text* MakeText(const std::string& name, Transform* parent, Place place, const std::string& text, int fontSize,
               Color color, TextAnchor alignment) {
    return AddText(MakeRect(name, parent, place), text, fontSize, color, alignment);
}

Button* MakeButton(const std::string& name, Transform* parent, Place place, const std::string& label,
                   int fontSize, Color face) {
    RectTransform* r = MakeRect(name, parent, place);
    Image* image = Paint(r, face, true);
    auto* button = r->gameObject()->AddComponent<Button>();
    button->targetGraphic = image;
    // The caption has to stay the first child, because ButtonLabel looks only at children[0]. Add
    // icons or other children after it.
    AddText(MakeFill("Label", r), label, fontSize);
    return button;
}

Text* ButtonLabel(Button* button) {
    auto& children = button->transform()->children();
    // Returns null for a button without children, so callers passing a button from elsewhere must
    // check the result.
    return children.empty() ? nullptr : children[0]->gameObject()->GetComponent<Text>();
}

Slider* MakeSlider(const std::string& name, Transform* parent, Place place, float minValue, float maxValue,
                   float value, Color fill) {
    RectTransform* r = MakeRect(name, parent, place);
    Paint(r, palette::kTrack, true);  // the whole track takes presses and drags
    auto* slider = r->gameObject()->AddComponent<Slider>();

    // The inset keeps the fill 6 units inside the track on every side, so the track shows as a
    // border.
    RectTransform* fillArea = MakeFill("Fill Area", r, true, 6.0f);
    RectTransform* fillRect = MakeFill("Fill", fillArea);
    Paint(fillRect, fill, false);

    RectTransform* handleArea = MakeFill("Handle Slide Area", r);
    RectTransform* handle = RectTransform::Create("Handle", handleArea);
    // The handle is anchored to the left edge over the full height, so its size delta mixes two
    // meanings: x is a real width, y is added to the parent's height. A track 40 high gets a
    // handle 40 wide and 52 high, standing out 6 above and below.
    handle->SetAnchors({0, 0}, {0, 1});
    handle->SetPivot({0.5f, 0.5f});
    handle->SetSizeDelta({place.size.y, 12.0f});
    handle->SetAnchoredPosition({0, 0});
    Paint(handle, palette::kText, false);

    slider->fillRect = fillRect;
    slider->handleRect = handle;
    slider->targetGraphic = r->gameObject()->GetComponent<Image>();
    // The range goes in before the value, so the value is set against its own limits and not the
    // slider's defaults.
    slider->SetMinValue(minValue);
    slider->SetMaxValue(maxValue);
    slider->SetValueWithoutNotify(value);
    return slider;
}

Image* MakeBar(const std::string& name, Transform* parent, Place place, float amount, Color fill,
               Color track) {
    // The plain name goes to the inner fill, which is what the caller gets: "Fuel" makes
    // "FuelTrack" with a child "Fuel". To move or hide the whole bar, act on the parent.
    RectTransform* r = MakeRect(name + "Track", parent, place);
    Paint(r, track, false);
    Image* bar = Paint(MakeFill(name, r, true, 4.0f), fill, false);
    // A filled image shows part of itself while its rectangle keeps its size: an amount of 0.25
    // draws the left quarter.
    bar->type = Image::Type::Filled;
    bar->fillMethod = Image::FillMethod::Horizontal;
    bar->fillOrigin = 0;
    bar->SetFillAmount(amount);
    return bar;
}

}  // namespace content::ui

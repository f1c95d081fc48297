#include "content/common/UiControls.h"

#include "content/common/UiKit.h"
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
    // The 1920 x 1080 layout always fits whole: controls hung from the edges stay on screen
    // and clear of each other on a tall or a wide window alike.
    canvas->SetScaleMode(Canvas::ScaleMode::Expand);
    return canvas;
}

Slider* MakeSlider(const std::string& name, Transform* parent, Vector2 anchor, Vector2 position, Vector2 size,
                   float minValue, float maxValue, float value, Color fill) {
    RectTransform* r = Place(name, parent, anchor, position, size);
    Image* track = Paint(r, palette::kTrack, true);
    auto* slider = r->gameObject()->AddComponent<Slider>();

    RectTransform* fillRect = Fill("Fill", Fill("Fill Area", r, true, 6.0f));
    Paint(fillRect, fill, false);
    RectTransform* handle = RectTransform::Create("Handle", Fill("Handle Slide Area", r));
    handle->SetAnchors({0, 0}, {0, 1});
    handle->SetPivot({0.5f, 0.5f});
    handle->SetSizeDelta({size.y, 12.0f});  // as wide as the slider is high, a little taller
    handle->SetAnchoredPosition({0, 0});
    Paint(handle, palette::kText, false);

    slider->fillRect = fillRect;
    slider->handleRect = handle;
    slider->targetGraphic = track;
    slider->SetMinValue(minValue);
    slider->SetMaxValue(maxValue);
    slider->SetValueWithoutNotify(value);
    return slider;
}

Text* ButtonLabel(Button* button) {
    auto& children = button->transform()->children();
    return children.empty() ? nullptr : children[0]->gameObject()->GetComponent<Text>();
}

}  // namespace content::ui

/*
 * Keeps a value inside a range, shows it through the anchors of the fill and handle, and turns
 * pointer positions back into values. Changes of value go through Set, which constrains, stores,
 * redraws and then notifies. UpdateVisuals and ValueAtScreenPoint are inverse mappings and must
 * agree on axis and direction.
 */
#include "platform/engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/input/PointerEvent.h"
#include "platform/engine/ui/RectTransformUtility.h"

namespace engine {

void Slider::SetMinValue(float v) {
    min_ = v;
    Set(value_, true);
    // Needed even when the value stays the same, because Set then returns early while the
    // normalized position may have moved.
    UpdateVisuals();
}

void Slider::SetMaxValue(float v) {
    max_ = v;
    Set(value_, true);
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool v) {
    whole_ = v;
    Set(value_, true);
    UpdateVisuals();
}

void Slider::SetDirection(Direction d) {
    direction_ = d;
    UpdateVisuals();
}

float Slider::Constrain(float v) const {
    if (std::isnan(v)) v = min_;
    // std::clamp needs lo <= hi, so the limits are sorted and a range with min above max still
    // works.
    float lo = std::min(min_, max_), hi = std::max(min_, max_);
    v = std::clamp(v, lo, hi);
    if (whole_) v = std::round(v);
    return v;
}

void Slider::Set(float v, bool notify) {
    v = Constrain(v);
    // The comparison uses the constrained value, so dragging within one whole-number step or
    // beyond an end does not notify again.
    if (v == value_) return;
    value_ = v;
    UpdateVisuals();
    // Comes last, so listeners see the stored value and updated visuals.
    if (notify) onValueChanged.Invoke(value_);
}

void Slider::SetValue(float v) {
    Set(v, true);
}
void Slider::SetValueWithoutNotify(float v) {
    Set(v, false);
}

float Slider::normalizedValue() const {
    // Avoids dividing by zero on an empty range. With min 10 and max 0, value 7 gives -3 / -10 =
    // 0.3.
    if (max_ == min_) return 0.0f;
    return std::clamp((value_ - min_) / (max_ - min_), 0.0f, 1.0f);
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    UpdateVisuals();
}

// Writes anchors on the slider's axis and keeps those on the other. At t = 0.3, LeftToRight fills
// 0 to 0.3 with the handle at 0.3; RightToLeft fills 0.7 to 1 with the handle at 0.7.
void Slider::UpdateVisuals() {
    const float t = normalizedValue();
    const bool vertical = direction_ == Direction::BottomToTop || direction_ == Direction::TopToBottom;
    const bool reversed = direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom;
    const int axis = vertical ? 1 : 0;
    auto set = [axis](Vector2 v, float x) {
        (axis == 0 ? v.x : v.y) = x;
        return v;
    };
    if (RectTransform* fill = fillRect.get()) {
        Vector2 amin = fill->anchorMin(), amax = fill->anchorMax();
        if (reversed) {
            amin = set(amin, 1.0f - t);
            amax = set(amax, 1.0f);
        } else {
            amin = set(amin, 0.0f);
            amax = set(amax, t);
        }
        fill->SetAnchors(amin, amax);
    }
    if (RectTransform* handle = handleRect.get()) {
        const float at = reversed ? 1.0f - t : t;
        handle->SetAnchors(set(handle->anchorMin(), at), set(handle->anchorMax(), at));
    }
}

float Slider::ValueAtScreenPoint(Vector2 screenPoint) const {
    // Measure along the area the handle or fill moves in, else the slider itself.
    const RectTransform* area = nullptr;
    if (RectTransform* h = handleRect.get()) area = dynamic_cast<const RectTransform*>(h->parent());
    if (!area)
        if (RectTransform* f = fillRect.get()) area = dynamic_cast<const RectTransform*>(f->parent());
    if (!area) area = dynamic_cast<const RectTransform*>(transform());
    if (!area) return value_;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*area, screenPoint, nullptr, local))
        return value_;
    Rect r = area->rect();
    const bool vertical = direction_ == Direction::BottomToTop || direction_ == Direction::TopToBottom;
    const bool reversed = direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom;
    float len = vertical ? r.height : r.width;
    // r.x is the left edge relative to the pivot. With width 200 and r.x = -100, local x -40 gives
    // t = 0.3; over a range of 0 to 10 that selects 3, or 7 when reversed.
    float t = len > 0 ? ((vertical ? local.y - r.y : local.x - r.x) / len) : 0.0f;
    t = std::clamp(t, 0.0f, 1.0f);
    if (reversed) t = 1.0f - t;
    return Constrain(min_ + (max_ - min_) * t);
}

void Slider::OnPointerDown(const PointerEvent& e) {
    if (IsInteractable()) SetValue(ValueAtScreenPoint(e.position));
}

void Slider::OnPointerDrag(const PointerEvent& e) {
    if (IsInteractable()) SetValue(ValueAtScreenPoint(e.position));
}

}  // namespace engine

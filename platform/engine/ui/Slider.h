#pragma once
#include "platform/engine/Ref.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Selectable.h"
#include "platform/engine/ui/UIEvent.h"

namespace engine {

// A value between minValue and maxValue, set by code or by pressing and dragging along the
// slider. A change of value invokes onValueChanged (SetValueWithoutNotify does not). The
// fill rectangle stretches from the start to the value and the handle sits at the value, by
// their anchors, so the renderer draws them as plain images.
class Slider : public Selectable {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    UIEvent<void(float)> onValueChanged;

    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    bool wholeNumbers() const { return whole_; }
    Direction direction() const { return direction_; }
    void SetMinValue(float v);
    void SetMaxValue(float v);
    void SetWholeNumbers(bool v);
    void SetDirection(Direction d);

    float value() const { return value_; }
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;

    // The value a pointer at this screen point would select.
    float ValueAtScreenPoint(Vector2 screenPoint) const;

    void OnEnable() override;
    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerDrag(const PointerEvent& e) override;

private:
    void Set(float v, bool notify);
    float Constrain(float v) const;
    void UpdateVisuals();
    float min_ = 0.0f, max_ = 1.0f;
    bool whole_ = false;
    Direction direction_ = Direction::LeftToRight;
    float value_ = 0.0f;
};

}  // namespace engine

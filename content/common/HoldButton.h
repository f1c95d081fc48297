#pragma once
#include "platform/engine/ui/Selectable.h"
#include "platform/engine/ui/UIEvent.h"

namespace content {

// A control that reports being pressed and let go (a horn, a pedal), rather than a click.
class HoldButton : public engine::Selectable {
public:
    engine::UIEvent<void()> onPress;
    engine::UIEvent<void()> onRelease;

    void OnPointerDown(const engine::PointerEvent& e) override;
    void OnPointerUp(const engine::PointerEvent& e) override;
};

}  // namespace content

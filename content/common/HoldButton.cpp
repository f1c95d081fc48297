#include "content/common/HoldButton.h"

namespace content {

void HoldButton::OnPointerDown(const engine::PointerEvent&) {
    if (IsInteractable()) onPress.Invoke();
}

void HoldButton::OnPointerUp(const engine::PointerEvent&) {
    // Released also when the control was switched off meanwhile, so nothing stays held.
    onRelease.Invoke();
}

}  // namespace content

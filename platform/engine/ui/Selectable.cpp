/*
 * Derives a control's state and tint from its flags, and keeps it registered with the UI system
 * while it is enabled.
 */
#include "platform/engine/ui/Selectable.h"

#include "platform/engine/SceneObject.h"
#include "platform/engine/api/CurrentWorld.h"
#include "platform/engine/ui/UISystem.h"

namespace engine {

namespace {
Color Multiply(Color a, float m) {
    return {a.r * m, a.g * m, a.b * m, a.a * m};
}
}  // namespace

// Leaves out pressCount_ and hovered_, so a copy starts unpressed and unhovered even if its source
// is being pressed.
Selectable::Selectable(const Selectable& other)
    : Behaviour(other),
      interactable(other.interactable),
      targetGraphic(other.targetGraphic),
      colors(other.colors) {}

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable() {
    CurrentWorld::System<UISystem>().Register(this);
}

void Selectable::OnDisable() {
    // Cleared so that a control disabled in mid-press does not come back pressed.
    pressCount_ = 0;
    hovered_ = false;
    if (UISystem* ui = CurrentWorld::FindSystem<UISystem>()) ui->Unregister(this);
}

// The order of the tests is the priority: Disabled hides a press, and a press hides hovering.
Selectable::SelectionState Selectable::currentSelectionState() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    if (pressCount_ > 0) return SelectionState::Pressed;
    if (hovered_) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

Color Selectable::currentTint() const {
    switch (currentSelectionState()) {
        case SelectionState::Normal:
            return Multiply(colors.normalColor, colors.colorMultiplier);
        case SelectionState::Highlighted:
            return Multiply(colors.highlightedColor, colors.colorMultiplier);
        case SelectionState::Pressed:
            return Multiply(colors.pressedColor, colors.colorMultiplier);
        case SelectionState::Disabled:
            return Multiply(colors.disabledColor, colors.colorMultiplier);
    }
    // Reached only by a value outside the enum, since all four cases return above.
    return colors.normalColor;
}

}  // namespace engine

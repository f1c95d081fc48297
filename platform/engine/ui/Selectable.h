#pragma once
#include "platform/engine/Color.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Vector2.h"
#include "platform/engine/ui/Graphic.h"

namespace engine {

struct PointerEvent;

// Base of the controls that take pointer input (Button, Slider). A control receives pointer
// input through a raycast-target graphic on its object or below it; it acts only while
// IsInteractable(), but even a non-interactable control swallows the input it receives.
class Selectable : public Behaviour {
public:
    enum class SelectionState { Normal, Highlighted, Pressed, Disabled };
    // Tints the renderer applies to targetGraphic's colour, by state.
    struct ColorBlock {
        Color normalColor = Color::white();
        Color highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
        Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
        Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
        float colorMultiplier = 1.0f;
    };

    bool interactable = true;
    Ref<Graphic> targetGraphic;  // defaults to a graphic on the same object
    ColorBlock colors;

    bool IsInteractable() const { return interactable && isActiveAndEnabled(); }
    SelectionState currentSelectionState() const;
    Color currentTint() const;
    bool isPressed() const { return pressCount_ > 0; }
    bool isHovered() const { return hovered_; }

    Selectable() = default;
    Selectable(const Selectable& other);
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Pointer hooks, called by the UI system on the control that received the input.
    virtual void OnPointerDown(const PointerEvent& e) {}
    virtual void OnPointerDrag(const PointerEvent& e) {}
    virtual void OnPointerUp(const PointerEvent& e) {}
    virtual void OnPointerClick(const PointerEvent& e) {}

private:
    friend class UISystem;
    int pressCount_ = 0;
    bool hovered_ = false;
};

}  // namespace engine

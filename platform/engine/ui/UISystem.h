#pragma once
#include <cstdint>
#include <map>
#include <vector>

#include "platform/engine/Ref.h"
#include "platform/engine/System.h"
#include "platform/engine/Vector2.h"
#include "platform/engine/ui/UIDrawItem.h"

namespace engine {

class Canvas;
class ContentSizeFitter;
class Graphic;
class SceneObject;
class Selectable;
struct PointerEvent;

// Turns the frame's pointer transitions into control input, before Update:
// - a press goes to the control (Selectable) that owns the topmost raycast-target graphic
//   under the pointer (canvases by sorting order, then hierarchy order: later siblings and
//   children are above); a graphic with no control on its object or above swallows it;
// - a release over the same control that took the press clicks it once, if it is still
//   interactable; a slider follows the pointer while pressed;
// - inactive objects and disabled components are never hit; disabled controls are skipped in
//   the search for the owning control; non-interactable ones swallow without acting.
// Also owns the canvas list and gives the renderer the draw list.
class InputSystem;

class UISystem : public System {
public:
    // Hit-tests the pointer transitions of the world's input system.
    explicit UISystem(const InputSystem& input) : input_(input) {}

    // The topmost raycast-target graphic at a screen point, or null.
    Graphic* Raycast(Vector2 screenPoint);
    // The control that a press at this point would reach (null when none or blocked).
    Selectable* ControlAt(Vector2 screenPoint);
    // Every visible graphic back to front. The list is the system's own, valid until the next
    // call: a steady frame refills the same storage.
    const std::vector<UIDrawItem>& BuildDrawList();
    // Canvases in drawing order (lowest sorting order first); valid until the next call.
    const std::vector<Canvas*>& CanvasesInOrder();

    void RefreshCanvases();
    void ApplyFitters();

    void PointerEvents() override;
    void Render() override;

    // Registration by the components themselves.
    void Register(Canvas* c);
    void Unregister(Canvas* c);
    void Register(Selectable* s);
    void Unregister(Selectable* s);
    void Register(ContentSizeFitter* f);
    void Unregister(ContentSizeFitter* f);
    void Register(Graphic* g);
    void Unregister(Graphic* g);

    // What the walks need to know of one scene object, indexed by its object-table slot so
    // that a walk over hundreds of elements does no type tests: its live graphics (in the
    // order they were enabled) and its canvas.
    struct Node {
        uint32_t generation = 0;
        std::vector<Graphic*> graphics;
        Canvas* canvas = nullptr;
    };
    const Node* NodeOf(const SceneObject& o) const;

private:
    const InputSystem& input_;
    Node& EnsureNode(const SceneObject& o);
    void HandleEvent(const PointerEvent& e);
    void UpdateHover();
    struct PointerState {
        Ref<Selectable> pressed;
        bool down = false;
    };
    std::vector<Ref<Canvas>> canvases_;
    std::vector<Ref<Selectable>> selectables_;
    std::vector<Ref<ContentSizeFitter>> fitters_;
    std::map<int, PointerState> pointers_;
    std::vector<Node> nodes_;
    Ref<Selectable> hovered_;
    // Kept between frames so that the walks reuse their storage.
    std::vector<Canvas*> canvasOrder_;
    std::vector<Ref<Canvas>> canvasScratch_;  // RefreshCanvases' copy, kept between frames
    std::vector<Ref<ContentSizeFitter>> fitterScratch_;
    std::vector<UIDrawItem> drawItems_;
    struct Target {
        const Graphic* graphic;
        size_t order;  // among the controls: a later one wins
        const Selectable* control;
    };
    std::vector<Target> targets_;
    uint64_t screenVersion_ = 0;
};

}  // namespace engine

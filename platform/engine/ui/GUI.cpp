/*
 * Records immediate-mode controls and detects button clicks across frames. InputFrame() empties
 * the list and restarts the button count, the Button() and Label() calls then fill the list, and
 * Render() ends a finished press. hot_ carries the pressed button from frame to frame.
 */
#include "platform/engine/ui/GUI.h"

#include "platform/engine/api/CurrentWorld.h"
#include "platform/engine/input/InputSystem.h"
#include "platform/engine/ui/Screen.h"

namespace engine {

GUI& GUI::Get() {
    return CurrentWorld::System<GUI>();
}

Vector2 GUI::ScreenToGUIPoint(Vector2 s) {
    return {s.x, static_cast<float>(Screen::height()) - s.y};
}
Vector2 GUI::GUIToScreenPoint(Vector2 g) {
    return {g.x, static_cast<float>(Screen::height()) - g.y};
}

const std::vector<GUIDrawCommand>& GUI::drawList() {
    return Get().commands_;
}

// The returned reference points into commands_ and may dangle after the next Record(), so finish
// with it before then.
GUIDrawCommand& GUI::Record(GUIDrawCommand::Kind kind, Rect rect, std::string_view text) {
    GUIDrawCommand cmd;
    cmd.kind = kind;
    cmd.rect = rect;
    cmd.text = std::string(text);
    cmd.alignment = kind == GUIDrawCommand::Kind::Label ? TextAnchor::UpperLeft : TextAnchor::MiddleCenter;
    commands_.push_back(std::move(cmd));
    return commands_.back();
}

void GUI::Label(Rect rect, std::string_view text) {
    Get().Record(GUIDrawCommand::Kind::Label, rect, text);
}

bool GUI::Button(Rect rect, std::string_view label) {
    GUI& gui = Get();
    // Each call uses up a number, so the buttons drawn before a held one must stay the same in
    // count until the release, or its press is no longer matched.
    const int ordinal = gui.buttonOrdinal_++;
    bool clicked = false;
    for (const PointerEvent& e : gui.input_.pointerEvents()) {
        const bool inside = rect.Contains(ScreenToGUIPoint(e.position));
        // The first button to claim a press keeps it: overlapping buttons drawn later and other
        // pointers find hot_ taken.
        if (e.kind == PointerEvent::Kind::Down && inside && gui.hot_.ordinal < 0) {
            gui.hot_ = {ordinal, e.pointerId, rect};
        } else if (e.kind == PointerEvent::Kind::Up && e.pointerId == gui.hot_.pointerId) {
            // The rectangle must equal the one pressed, so a button that moves while held does not
            // click.
            if (gui.hot_.ordinal == ordinal && gui.hot_.rect == rect && inside) clicked = true;
            // hot_ is only flagged here and cleared in Render(), so buttons drawn later this frame
            // can still compare against it.
            gui.releasedThisFrame_ = true;
        }
    }
    GUIDrawCommand& cmd = gui.Record(GUIDrawCommand::Kind::Button, rect, label);
    cmd.pressed = gui.hot_.ordinal == ordinal && !gui.releasedThisFrame_;
    if (gui.input_.mousePresent()) cmd.hovered = rect.Contains(ScreenToGUIPoint(gui.input_.mousePosition()));
    return clicked;
}

void GUI::InputFrame() {
    commands_.clear();
    buttonOrdinal_ = 0;
    releasedThisFrame_ = false;
}

void GUI::Render() {
    // A release ends the press wherever it happens, also when no button was drawn this frame.
    bool released = releasedThisFrame_;
    if (hot_.ordinal >= 0)
        for (const PointerEvent& e : input_.pointerEvents())
            if (e.kind == PointerEvent::Kind::Up && e.pointerId == hot_.pointerId) released = true;
    if (released) hot_ = {};
    releasedThisFrame_ = false;
}

}  // namespace engine

#pragma once
#include <string_view>
#include <vector>

#include "platform/engine/Rect.h"
#include "platform/engine/System.h"
#include "platform/engine/Vector2.h"
#include "platform/engine/ui/GUIDrawCommand.h"

namespace engine {

// Immediate-mode controls for OnGUI panels. Rectangles are GUI space: pixels, origin
// top-left, y down. Each call records a draw command for this frame's list (read by the
// renderer after OnGUI; cleared at the next frame's input step). A Button returns true in the
// frame the pointer is released over it after being pressed over it. Buttons are told apart
// by their order of calls within the frame and their rectangle. Independent of the canvases.
class InputSystem;

class GUI : public System {
public:
    static bool Button(Rect rect, std::string_view label);
    static void Label(Rect rect, std::string_view text);

    static const std::vector<GUIDrawCommand>& drawList();
    // Conversions between screen points (origin bottom-left) and GUI points.
    static Vector2 ScreenToGUIPoint(Vector2 screen);
    static Vector2 GUIToScreenPoint(Vector2 gui);

    // Reads the pointer transitions of the world's input system.
    explicit GUI(const InputSystem& input) : input_(input) {}
    void InputFrame() override;
    void Render() override;

private:
    static GUI& Get();
    GUIDrawCommand& Record(GUIDrawCommand::Kind kind, Rect rect, std::string_view text);

    const InputSystem& input_;

    std::vector<GUIDrawCommand> commands_;
    int buttonOrdinal_ = 0;
    struct Hot {
        int ordinal = -1;
        int pointerId = 0;
        Rect rect;
    } hot_;
    bool releasedThisFrame_ = false;
};

}  // namespace engine

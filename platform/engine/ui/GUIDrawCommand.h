#pragma once
#include <string>

#include "platform/engine/Color.h"
#include "platform/engine/Rect.h"
#include "platform/engine/ui/TextAnchor.h"

namespace engine {

// One element of the frame's immediate-mode draw list. The rectangle is in GUI space: pixels,
// origin top-left, y down (as immediate-mode GUIs place controls).
struct GUIDrawCommand {
    enum class Kind { Label, Button };
    Kind kind = Kind::Label;
    Rect rect;
    std::string text;
    int fontSize = 14;
    Color color = Color::white();
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool hovered = false;
    bool pressed = false;  // a button held down by the pointer
};

}  // namespace engine

#pragma once

namespace render {

struct Painter;

// The frame's immediate-mode GUI (OnGUI): boxes, labels and buttons in a plain dark skin, with
// hovered and pressed buttons drawn lighter and darker. GUI space is pixels from the top left.
class GuiLayer {
public:
    void Draw(Painter& p);
};

}  // namespace render

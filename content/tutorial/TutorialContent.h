#pragma once
// Scene-builder helpers for the tutorial overlay and the typewriter text.

namespace engine {
class Button;
class RectTransform;
class Text;
}  // namespace engine

class CarSelectionScreen;
class ShowroomTutorial;

namespace Tarnwick::Tutorial {
class TypeWriter;
}

namespace content {

// Builds the tutorial overlay on the showroom's canvas (above everything on it, its skip button
// in the lower-right corner, clear of the title and the cash) and the showroom's first-visit
// guide on the overlay's object, pointing at `buyButton`, then `exitButton`; `browseButton` (the
// next-vehicle button) is pointed at first when the buy button is hidden, and `backButton` (the
// previous-vehicle button) in place of the buy button when `screen`'s vehicle on show costs
// more than the cash. Call it once the buttons exist.
ShowroomTutorial* AddShowroomTutorial(engine::RectTransform& canvasRoot, engine::Button& buyButton,
                                      engine::Button& exitButton, engine::Button* browseButton = nullptr,
                                      engine::Button* backButton = nullptr,
                                      CarSelectionScreen* screen = nullptr);

// Makes `label` type out the text it holds now, with a looping typing sound that stops when the
// text is complete. Set the label's text first: it is read when the component is created (at
// once outside a scene build, else when the scene's objects wake).
Tarnwick::Tutorial::TypeWriter* AddTypeWriter(engine::Text& label);

}  // namespace content

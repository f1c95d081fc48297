#pragma once
// Scene-builder helpers for the tutorial overlay and the typewriter text.

namespace engine {
class Button;
class RectTransform;
class Text;
}  // namespace engine

class ShowroomTutorial;

namespace Tarnwick::Tutorial {
class TypeWriter;
}

namespace content {

// Builds the tutorial overlay on the showroom's canvas (above everything on it) and the
// showroom's first-visit guide on the overlay's object, pointing at `buyButton`, then
// `exitButton`; `browseButton` (the next-vehicle button) is pointed at first when the buy button
// is hidden. Call it once the buttons exist.
ShowroomTutorial* AddShowroomTutorial(engine::RectTransform& canvasRoot, engine::Button& buyButton,
                                      engine::Button& exitButton, engine::Button* browseButton = nullptr);

// Makes `label` type out the text it holds now, with a looping typing sound that stops when the
// text is complete. Set the label's text first: it is read when the component is created (at
// once outside a scene build, else when the scene's objects wake).
Tarnwick::Tutorial::TypeWriter* AddTypeWriter(engine::Text& label);

}  // namespace content

#pragma once
// Builders that go with UiKit.h: root canvases, sliders, a button's caption, and the shell's
// palette.
#include <string>

#include "platform/engine/Color.h"
#include "platform/engine/Vector2.h"

namespace engine {
class Button;
class Canvas;
class Slider;
class Text;
class Transform;
}  // namespace engine

namespace content::ui {

namespace palette {
inline constexpr engine::Color kBackdrop{0.08f, 0.09f, 0.13f, 1.0f};
inline constexpr engine::Color kShade{0.0f, 0.0f, 0.0f, 0.7f};
inline constexpr engine::Color kCard{0.15f, 0.17f, 0.24f, 0.96f};
inline constexpr engine::Color kButton{0.96f, 0.62f, 0.07f, 1.0f};
inline constexpr engine::Color kButtonDark{0.22f, 0.25f, 0.34f, 1.0f};
inline constexpr engine::Color kAccept{0.18f, 0.66f, 0.32f, 1.0f};
inline constexpr engine::Color kDanger{0.8f, 0.2f, 0.18f, 1.0f};
inline constexpr engine::Color kTrack{0.0f, 0.0f, 0.0f, 0.55f};
inline constexpr engine::Color kText{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr engine::Color kGold{1.0f, 0.84f, 0.2f, 1.0f};
}  // namespace palette

// A root screen-space canvas scaled with the screen so that the whole 1920 x 1080 layout fits;
// higher sortingOrder draws, and takes the pointer, on top.
engine::Canvas* MakeCanvas(const std::string& name, int sortingOrder = 0);

// A horizontal slider of `size` hung from `anchor`: a track that takes presses and drags, a
// fill growing from the left and a handle, minValue..maxValue. The value is set without
// notifying; bind onValueChanged afterwards.
engine::Slider* MakeSlider(const std::string& name, engine::Transform* parent, engine::Vector2 anchor,
                           engine::Vector2 position, engine::Vector2 size, float minValue, float maxValue,
                           float value, engine::Color fill = palette::kButton);

// The caption of a button made by MakeButton (its first child).
engine::Text* ButtonLabel(engine::Button* button);

}  // namespace content::ui

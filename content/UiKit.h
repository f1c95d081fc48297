#pragma once
// Builders for the screens of the scenes: canvases, rectangles, panels, images, texts, buttons,
// sliders and bars. Every builder returns the component it made; its object is reachable with
// gameObject(). Layout is in canvas units (reference 1920 x 1080).
#include <string>

#include "platform/engine/Color.h"
#include "platform/engine/Vector2.h"
#include "platform/engine/ui/TextAnchor.h"

namespace engine {
class Button;
class Canvas;
class Image;
class RectTransform;
class Slider;
class Text;
class Transform;
}  // namespace engine

namespace content::ui {

// Where a rectangle hangs in its parent: the anchor point (also its pivot, so {1, 1} puts the
// rectangle's top-right corner `position` away from the parent's), the offset and the size.
struct Place {
    engine::Vector2 anchor{0.5f, 0.5f};
    engine::Vector2 position{0.0f, 0.0f};
    engine::Vector2 size{100.0f, 100.0f};
};

// The shell's palette.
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

// A root screen-space canvas scaled with the screen; higher sortingOrder draws on top.
engine::Canvas* MakeCanvas(const std::string& name, int sortingOrder = 0);

// An empty rectangle placed in its parent.
engine::RectTransform* MakeRect(const std::string& name, engine::Transform* parent, Place place,
                                bool active = true);
// An empty rectangle covering its parent, inset by `inset` on every side.
engine::RectTransform* MakeFill(const std::string& name, engine::Transform* parent, bool active = true,
                                float inset = 0.0f);

// A plain coloured rectangle (a sprite can be set afterwards). raycastTarget blocks the
// controls under it.
engine::Image* MakeImage(const std::string& name, engine::Transform* parent, Place place, engine::Color color,
                         bool raycastTarget = false);
// A panel covering its parent that takes the pointer input over it, hidden unless `active`.
engine::Image* MakePanel(const std::string& name, engine::Transform* parent, engine::Color color,
                         bool active = false);

engine::Text* MakeText(const std::string& name, engine::Transform* parent, Place place,
                       const std::string& text, int fontSize, engine::Color color = palette::kText,
                       engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter);
// A label on an existing rectangle (it does not take pointer input).
engine::Text* AddText(engine::RectTransform* rect, const std::string& text, int fontSize,
                      engine::Color color = palette::kText,
                      engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter);

// A button: the face image (its target graphic) with the caption in its first child "Label".
// Bind it with `button->onClick.AddPersistentListener(component, &Type::Operation[, argument])`.
engine::Button* MakeButton(const std::string& name, engine::Transform* parent, Place place,
                           const std::string& label, int fontSize = 40,
                           engine::Color face = palette::kButton);
// The caption of a button made by MakeButton.
engine::Text* ButtonLabel(engine::Button* button);

// A horizontal slider: a track, a fill growing from the left and a handle, minValue..maxValue.
// The value is set without notifying; bind onValueChanged afterwards.
engine::Slider* MakeSlider(const std::string& name, engine::Transform* parent, Place place, float minValue,
                           float maxValue, float value, engine::Color fill = palette::kButton);

// A horizontal bar: a track with a Filled image growing from the left, returned with its
// fillAmount set to `amount`.
engine::Image* MakeBar(const std::string& name, engine::Transform* parent, Place place, float amount,
                       engine::Color fill = palette::kButton, engine::Color track = palette::kTrack);

}  // namespace content::ui

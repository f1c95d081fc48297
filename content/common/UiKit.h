#pragma once
// Small builders for screen-space interface content: anchored rectangles, painted panels,
// labels and buttons. Any scene builder can use them.
#include <string>

#include "content/common/Icons.h"
#include "platform/engine/Color.h"
#include "platform/engine/Vector2.h"
#include "platform/engine/ui/TextAnchor.h"

namespace engine {
class Button;
class Image;
class RectTransform;
class SceneObject;
class Text;
class Transform;
}  // namespace engine

namespace content::ui {

// A rectangle of `size` hung from one anchor point of its parent (the pivot sits on the same
// point, so `position` is the offset of that corner or edge).
engine::RectTransform* Place(const std::string& name, engine::Transform* parent, engine::Vector2 anchor,
                             engine::Vector2 position, engine::Vector2 size, bool active = true);
// A rectangle covering its parent, inset by the given margins.
engine::RectTransform* Fill(const std::string& name, engine::Transform* parent, bool active = true,
                            float inset = 0.0f);
// A plain coloured image over the rectangle; a raycast target blocks the controls under it.
engine::Image* Paint(engine::RectTransform* rect, engine::Color color, bool raycastTarget = true);
engine::Text* Label(engine::RectTransform* rect, const std::string& text, int fontSize,
                    engine::Color color = engine::Color::white(),
                    engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter, bool bold = true);
// A painted button with a centred caption that shrinks to fit: rounded, with a drop shadow,
// brighter while the pointer is over it and darker while pressed (the one style of every
// screen's buttons).
engine::Button* MakeButton(const std::string& name, engine::Transform* parent, engine::Vector2 anchor,
                           engine::Vector2 position, engine::Vector2 size, const std::string& caption,
                           int fontSize, engine::Color face);
// One of the drawn icons over the rectangle, its aspect kept; white icons take `tint`.
engine::Image* IconImage(engine::RectTransform* rect, icons::Icon icon,
                         engine::Color tint = engine::Color::white());
// Puts an icon on a button made by MakeButton: in place of its caption, or at its left with
// the caption moved over to make room.
engine::Image* AddIcon(engine::Button* button, icons::Icon icon, bool besideCaption);
// A panel frame: the rectangle painted with rounded corners and a drop shadow.
engine::Image* Frame(engine::RectTransform* rect, engine::Color color, float cornerRadius = 28.0f);
// A full-screen shaded panel (inactive) with a title near the top of a centred card (a Frame).
engine::SceneObject* Panel(const std::string& name, engine::Transform* parent, const std::string& title,
                           engine::Color titleColor = engine::Color::white());
// A horizontal bar: a dark track and a Filled image (returned) at `level`.
engine::Image* Bar(const std::string& name, engine::Transform* parent, engine::Vector2 anchor,
                   engine::Vector2 position, engine::Vector2 size, engine::Color color, float level);

}  // namespace content::ui

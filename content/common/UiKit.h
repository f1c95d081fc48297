#pragma once
// Small builders for screen-space interface content: anchored rectangles, painted panels,
// labels and buttons. Any scene builder can use them.
#include <string>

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
// A painted button with a centred caption.
engine::Button* MakeButton(const std::string& name, engine::Transform* parent, engine::Vector2 anchor,
                           engine::Vector2 position, engine::Vector2 size, const std::string& caption,
                           int fontSize, engine::Color face);
// A full-screen shaded panel (inactive) with a title near the top of a centred card.
engine::SceneObject* Panel(const std::string& name, engine::Transform* parent, const std::string& title,
                           engine::Color titleColor = engine::Color::white());
// A horizontal bar: a dark track and a Filled image (returned) at `level`.
engine::Image* Bar(const std::string& name, engine::Transform* parent, engine::Vector2 anchor,
                   engine::Vector2 position, engine::Vector2 size, engine::Color color, float level);

}  // namespace content::ui

/*
 * Turns the frame's GUI draw commands into text and rounded fills on the painter's batch, flipping
 * each rectangle from y down to y up and multiplying button colours by the command's tint.
 */
#include "platform/render/GuiLayer.h"

#include <algorithm>

#include "platform/engine/api/CurrentWorld.h"
#include "platform/engine/ui/GUI.h"
#include "platform/render/Font.h"
#include "platform/render/Painter.h"
#include "platform/render/SpriteBatch.h"
#include "platform/render/TextAlign.h"

namespace render {

namespace {
using engine::Color;

// Alpha multiplies too: a 0.95 face under a 0.5 tint ends at 0.475.
Color Times(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

TextStyle StyleFor(const engine::GUIDrawCommand& cmd, TextHAlign h, TextVAlign v, Color c) {
    TextStyle s;
    s.size = static_cast<float>(cmd.fontSize);
    s.color = c;
    s.horizontal = h;
    s.vertical = v;
    // clipVertical keeps its default of false, so lines that leave the rectangle are not dropped.
    s.wrap = true;
    return s;
}
}  // namespace

void GuiLayer::Draw(Painter& p) {
    // The world check comes first because FindSystem searches the current world.
    if (!engine::CurrentWorld::Exists() || !engine::CurrentWorld::FindSystem<engine::GUI>()) return;
    for (const engine::GUIDrawCommand& cmd : engine::GUI::drawList()) {
        // GUI space: origin top left, y down.
        engine::Rect r{cmd.rect.x, p.height - cmd.rect.y - cmd.rect.height, cmd.rect.width, cmd.rect.height};
        // With p.height 720, a command at y 10 and height 30 gives r.y 680, its bottom edge.
        const Color tint = cmd.color;
        // A 20-pixel-high button gets radius 5; from 24 up it stays 6.
        const float radius = std::min(6.0f, r.height / 4);
        switch (cmd.kind) {
            case engine::GUIDrawCommand::Kind::Label:
                p.font.Draw(p.batch, r, cmd.text,
                            StyleFor(cmd, HorizontalOf(cmd.alignment), VerticalOf(cmd.alignment), tint));
                break;
            case engine::GUIDrawCommand::Kind::Button: {
                // Pressed is tested first, so it wins over hovered.
                Color face = cmd.pressed   ? Color{0.16f, 0.16f, 0.16f, 0.95f}
                             : cmd.hovered ? Color{0.38f, 0.38f, 0.38f, 0.95f}
                                           : Color{0.27f, 0.27f, 0.27f, 0.95f};
                // The inset face drawn next leaves a one-pixel rim of this fill.
                p.batch.RoundedFill(r, radius, Times({0.55f, 0.55f, 0.55f, 1}, tint));
                p.batch.RoundedFill({r.x + 1, r.y + 1, r.width - 2, r.height - 2}, radius, Times(face, tint));
                p.font.Draw(
                    p.batch, r, cmd.text,
                    StyleFor(cmd, TextHAlign::Center, TextVAlign::Middle, Times(Color::white(), tint)));
                break;
            }
        }
    }
}

}  // namespace render

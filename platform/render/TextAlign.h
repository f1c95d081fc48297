/*
 * Splits a combined text anchor into its two independent axes, one function for each, so that text
 * layout can take them separately. Both are pure mappings with no state.
 */
#pragma once
#include "platform/engine/ui/TextAnchor.h"
#include "platform/render/Font.h"

namespace render {

// The engine's nine text anchors as the font's horizontal and vertical alignment.
inline TextHAlign HorizontalOf(engine::TextAnchor a) {
    switch (a) {
        case engine::TextAnchor::UpperLeft:
        case engine::TextAnchor::MiddleLeft:
        case engine::TextAnchor::LowerLeft:
            return TextHAlign::Left;
        case engine::TextAnchor::UpperCenter:
        case engine::TextAnchor::MiddleCenter:
        case engine::TextAnchor::LowerCenter:
            return TextHAlign::Center;
        // Takes the right-hand anchors, and also a value outside the enum, so the function returns
        // something for every input.
        default:
            return TextHAlign::Right;
    }
}

inline TextVAlign VerticalOf(engine::TextAnchor a) {
    switch (a) {
        case engine::TextAnchor::UpperLeft:
        case engine::TextAnchor::UpperCenter:
        case engine::TextAnchor::UpperRight:
            return TextVAlign::Top;
        case engine::TextAnchor::MiddleLeft:
        case engine::TextAnchor::MiddleCenter:
        case engine::TextAnchor::MiddleRight:
            return TextVAlign::Middle;
        // The lower anchors land here, along with a value outside the enum.
        default:
            return TextVAlign::Bottom;
    }
}

}  // namespace render

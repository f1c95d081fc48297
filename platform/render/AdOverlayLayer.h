#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/engine/Rect.h"
#include "platform/engine/Vector2.h"
#include "platform/engine/input/KeyCode.h"

namespace primary_ads {
struct AdOverlay;
}

namespace render {

class Font;
struct Painter;

// The sandbox ad network's surfaces: banners where the network placed them and the full-screen
// ad or form on top of everything, with its close button (a countdown first for rewarded ads).
// Presses on them go to the network instead of the game's UI.
class AdOverlayLayer {
public:
    void Draw(Painter& p);

    // A press at `pixel` (framebuffer pixels, y up). True when an ad surface took it: the
    // close button closes, anywhere else on an ad clicks it; a full-screen overlay takes every
    // press so the game below cannot be reached.
    bool Press(engine::Vector2 pixel, int width, int height);

    // A full-screen ad or form is up: it has the whole input.
    static bool FullScreenUp();
    // A key pressed while it is up: Esc closes it where its close button would.
    static void Key(engine::KeyCode key);

    // Where the close button of a full-screen overlay is for a framebuffer of this size.
    static engine::Rect CloseButtonRect(int width, int height);
    // A network rectangle (network screen pixels, y down) in framebuffer pixels, y up.
    static engine::Rect ToFramebuffer(const engine::Rect& r, int width, int height);

    // A banner's "Ad" badge in its top left corner, and the room its label has beside the
    // badge with the size it is drawn at: the largest, up to 36% of the banner's height, at
    // which the label breaks only between words and stays inside the room.
    struct BannerLayout {
        engine::Rect badge, label;
        float labelSize = 0;
    };
    static BannerLayout LayOutBanner(const Font& font, const engine::Rect& banner, std::string_view label);
};

}  // namespace render

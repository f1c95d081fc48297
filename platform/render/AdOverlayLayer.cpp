/*
 * Draws the sandbox network's ads into the framebuffer and turns presses and Escape into closes
 * and clicks on them. Nothing is cached here: drawing and input each ask the sandbox anew for its
 * overlays, and do nothing while no sandbox is found. Banner rectangles go through the same
 * conversion for drawing and for hit tests, and the close button's rectangle is likewise shared,
 * so what is seen and what reacts stay aligned.
 */
#include "platform/render/AdOverlayLayer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/primary_ads/AdOverlay.h"
#include "platform/primary_ads/Sandbox.h"
#include "platform/primary_ads/ScreenMetrics.h"
#include "platform/render/Font.h"
#include "platform/render/Painter.h"
#include "platform/render/SpriteBatch.h"

namespace render {

namespace {
using primary_ads::AdOverlay;

bool IsForm(AdOverlay::Kind k) {
    return k == AdOverlay::Kind::ConsentForm || k == AdOverlay::Kind::PrivacyOptionsForm;
}

TextStyle Centred(float size, engine::Color c) {
    TextStyle s;
    s.size = size;
    s.color = c;
    s.horizontal = TextHAlign::Center;
    s.vertical = TextVAlign::Middle;
    return s;
}

void DrawBanner(Painter& p, const AdOverlay& o) {
    engine::Rect r = AdOverlayLayer::ToFramebuffer(o.rect, p.width, p.height);
    p.batch.Fill(r, {0.97f, 0.97f, 0.95f, 1});
    p.batch.Frame(r, std::max(1.0f, r.height * 0.03f), {0.55f, 0.55f, 0.55f, 1});
    const AdOverlayLayer::BannerLayout layout = AdOverlayLayer::LayOutBanner(p.font, r, o.label);
    // The "Ad" badge in the corner, as real banners carry it.
    p.batch.Fill(layout.badge, {0.95f, 0.75f, 0.1f, 1});
    p.font.Draw(p.batch, layout.badge, "Ad", Centred(layout.badge.height * 0.7f, engine::Color::black()));
    p.font.Draw(p.batch, layout.label, o.label, Centred(layout.labelSize, {0.1f, 0.1f, 0.2f, 1}));
}

// A form dims the game with a translucent backdrop, while an ad hides it behind an opaque one. The
// later pieces are painted over the earlier ones, so the order of calls matters.
void DrawFullScreen(Painter& p, const AdOverlay& o) {
    const float W = static_cast<float>(p.width), H = static_cast<float>(p.height);
    const bool form = IsForm(o.kind);
    p.batch.Fill({0, 0, W, H}, form ? engine::Color{0, 0, 0, 0.6f} : engine::Color{0.08f, 0.1f, 0.16f, 1});
    engine::Rect panel = form ? engine::Rect{W * 0.2f, H * 0.2f, W * 0.6f, H * 0.6f}
                              : engine::Rect{W * 0.08f, H * 0.12f, W * 0.84f, H * 0.72f};
    p.batch.RoundedFill(panel, H * 0.02f,
                        form ? engine::Color::white() : engine::Color{0.2f, 0.45f, 0.85f, 1});
    const engine::Color ink = form ? engine::Color{0.1f, 0.1f, 0.1f, 1} : engine::Color::white();
    p.font.Draw(p.batch, panel, o.label, Centred(H * 0.05f, ink));
    // With y up, this is the bottom quarter of the panel.
    engine::Rect caption{panel.x, panel.y, panel.width, panel.height * 0.25f};
    std::string hint = form ? "Close to continue" : "Tap the ad to visit the advertiser";
    p.font.Draw(p.batch, caption, hint, Centred(H * 0.025f, ink));

    engine::Rect close = AdOverlayLayer::CloseButtonRect(p.width, p.height);
    if (o.closable) {
        p.batch.RoundedFill(close, close.height / 2, {0, 0, 0, 0.7f});
        p.font.Draw(p.batch, close, "\u2715", Centred(close.height * 0.55f, engine::Color::white()));
    } else {
        // Rounding up keeps the countdown from reading 0 while time remains: 0.2 s left still
        // shows 1.
        int seconds = static_cast<int>(std::ceil(o.secondsUntilClosable));
        // The countdown shares the close button's right edge and grows to the left, as its text
        // needs 4.5 times the width.
        engine::Rect wide{close.xMax() - close.width * 4.5f, close.y, close.width * 4.5f, close.height};
        p.batch.RoundedFill(wide, close.height / 2, {0, 0, 0, 0.7f});
        p.font.Draw(p.batch, wide, "Reward in " + std::to_string(seconds) + " s",
                    Centred(close.height * 0.4f, engine::Color::white()));
    }
}
}  // namespace

// Top right corner, y up. At 1920x1080 the side is 81 and the margin 32.4, giving x 1806.6 and y
// 966.6; heights below about 427 keep the 32 pixel minimum.
engine::Rect AdOverlayLayer::CloseButtonRect(int width, int height) {
    float side = std::max(32.0f, height * 0.075f);
    float margin = side * 0.4f;
    return {width - margin - side, height - margin - side, side, side};
}

// For a 320x50 banner the badge is 21x15, pad is 2 and side is 25, which leaves the label 270x46
// and a size between 8 and 18.
AdOverlayLayer::BannerLayout AdOverlayLayer::LayOutBanner(const Font& font, const engine::Rect& r,
                                                          std::string_view label) {
    BannerLayout layout;
    // A badge of a third of a thin banner's height; on a tall one, held to the corner.
    const float badge = std::max(12.0f, std::min(r.height * 0.3f, r.width * 0.12f));
    layout.badge = {r.x + 2, r.yMax() - badge - 2, badge * 1.4f, badge};
    // The label keeps clear of the badge on both sides, so that it stays centred.
    const float pad = std::max(2.0f, r.height * 0.04f);
    const float side = layout.badge.width + 2 + pad;
    // Clamped at zero because on a very small banner the margins can exceed the banner itself.
    layout.label = {r.x + side, r.y + pad, std::max(0.0f, r.width - 2 * side),
                    std::max(0.0f, r.height - 2 * pad)};
    layout.labelSize = font.FitSize(label, std::max(11.0f, r.height * 0.36f), 8.0f, layout.label.size());
    return layout;
}

// Scales each axis by itself, then flips y using the rectangle's lower edge. From a 1920x1080
// screen to a 960x540 framebuffer, a 100 pixel high banner at y 980 becomes 50 high at y 0. An
// unknown screen size scales by 1.
engine::Rect AdOverlayLayer::ToFramebuffer(const engine::Rect& r, int width, int height) {
    primary_ads::ScreenMetrics screen = primary_ads::CurrentScreen();
    float sx = screen.width > 0 ? static_cast<float>(width) / screen.width : 1.0f;
    float sy = screen.height > 0 ? static_cast<float>(height) / screen.height : 1.0f;
    return {r.x * sx, height - (r.y + r.height) * sy, r.width * sx, r.height * sy};
}

void AdOverlayLayer::Draw(Painter& p) {
    primary_ads::Sandbox* sandbox = primary_ads::Sandbox::Find();
    if (!sandbox) return;
    // Banners go first so that a full-screen overlay covers them.
    for (const AdOverlay& banner : sandbox->VisibleBanners()) DrawBanner(p, banner);
    if (auto top = sandbox->FullScreenOverlay()) DrawFullScreen(p, *top);
}

bool AdOverlayLayer::FullScreenUp() {
    primary_ads::Sandbox* sandbox = primary_ads::Sandbox::Find();
    return sandbox && sandbox->FullScreenOverlay().has_value();
}

void AdOverlayLayer::Key(engine::KeyCode key) {
    primary_ads::Sandbox* sandbox = primary_ads::Sandbox::Find();
    if (!sandbox || key != engine::KeyCode::Escape) return;
    if (auto top = sandbox->FullScreenOverlay(); top && top->closable) top->Close();
}

bool AdOverlayLayer::Press(engine::Vector2 pixel, int width, int height) {
    primary_ads::Sandbox* sandbox = primary_ads::Sandbox::Find();
    if (!sandbox) return false;
    // The overlay is tested before the banners and takes the press even when nothing comes of it,
    // such as on a form's body or on the close button during the countdown.
    if (auto top = sandbox->FullScreenOverlay()) {
        if (CloseButtonRect(width, height).Contains(pixel)) {
            if (top->closable) top->Close();
        } else if (!IsForm(top->kind)) {
            top->Click();
        }
        return true;
    }
    // The first banner containing the pixel takes the press; a miss on all of them leaves it to
    // the caller.
    for (const AdOverlay& banner : sandbox->VisibleBanners()) {
        if (ToFramebuffer(banner.rect, width, height).Contains(pixel)) {
            banner.Click();
            return true;
        }
    }
    return false;
}

}  // namespace render

#include "platform/render/MinimapView.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Quaternion.h"
#include "platform/minimap.h"
#include "platform/render/DrawList.h"
#include "platform/render/Painter.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/SpriteBatch.h"

namespace render {

namespace {
constexpr float kHeight = 300.0f;  // eye above the target; the view box spans the ground below
}

MinimapView::MinimapView() : source_(&MinimapView::FromScene) {}

std::optional<MinimapTarget> MinimapView::FromScene() {
    minimap::Minimap* m = minimap::Minimap::Current();
    if (!m || !m->target) return std::nullopt;
    MinimapTarget t;
    t.position = m->target->position();
    t.forward = m->target->forward();
    t.radius = m->viewRadius / std::max(1e-3f, m->zoom);
    t.rotateWithTarget = m->rotateWithTarget;
    t.screenRect = m->screenRect;
    return t;
}

engine::Rect MinimapView::Area(const MinimapTarget& t, int width, int height) {
    const engine::Rect& f = t.screenRect;
    float w = f.width * width, h = f.height * height;
    float side = std::round(std::min(w, h));
    float cx = (f.x + f.width / 2) * width, cy = height - (f.y + f.height / 2) * height;
    return {std::round(cx - side / 2), std::round(cy - side / 2), side, side};
}

void MinimapView::DrawScene(SceneRenderer& renderer, const DrawList& list, int width, int height) {
    current_ = source_ ? source_() : std::nullopt;
    if (!current_) return;
    const MinimapTarget& t = *current_;
    engine::Vector3 heading{t.forward.x, 0, t.forward.z};
    if (!t.rotateWithTarget || heading.sqrMagnitude() < 1e-6f) heading = engine::Vector3::forward();
    // Looking straight down with the heading as the view's up.
    engine::Quaternion look = engine::Quaternion::LookRotation(engine::Vector3::down(), heading.normalized());
    SceneRenderer::View view;
    view.eye = t.position + engine::Vector3{0, kHeight, 0};
    view.view = Mat4::View(view.eye, look);
    view.projection = Mat4::Ortho(-t.radius, t.radius, -t.radius, t.radius, 1.0f, kHeight * 2);
    view.farClip = kHeight * 2;
    view.fog = false;
    view.shadows = false;
    // Open ground reads as a dark map rather than as sky.
    view.clearColor = engine::Color{0.16f, 0.2f, 0.17f, 1};
    engine::Rect a = Area(t, width, height);
    if (a.width < 2) return;
    renderer.Draw(list, view, static_cast<int>(a.x), static_cast<int>(a.y), static_cast<int>(a.width),
                  static_cast<int>(a.height), true);
}

void MinimapView::DrawOverlay(Painter& p) const {
    if (!current_) return;
    engine::Rect a = Area(*current_, p.width, p.height);
    if (a.width < 2) return;
    float edge = std::max(2.0f, a.width * 0.02f);
    p.batch.Frame({a.x - edge, a.y - edge, a.width + 2 * edge, a.height + 2 * edge}, edge,
                  {0.1f, 0.1f, 0.1f, 0.9f});
    // The target at the centre as an arrow along its heading (up when the map turns with it).
    engine::Vector2 c = a.center();
    float s = a.width * 0.05f;
    engine::Vector2 up{0, 1};
    if (!current_->rotateWithTarget) {
        engine::Vector2 f{current_->forward.x, current_->forward.z};
        if (f.magnitude() > 1e-3f) up = f / f.magnitude();
    }
    engine::Vector2 side{up.y, -up.x};
    engine::Vector2 tip = c + up * s, left = c - up * (s * 0.7f) - side * (s * 0.7f),
                    right = c - up * (s * 0.7f) + side * (s * 0.7f);
    const engine::Color marker{1, 0.85f, 0.1f, 1};
    UiVertex arrow[3] = {SpriteBatch::Vertex(tip.x, tip.y, 0.5f, 0.5f, marker),
                         SpriteBatch::Vertex(left.x, left.y, 0.5f, 0.5f, marker),
                         SpriteBatch::Vertex(right.x, right.y, 0.5f, 0.5f, marker)};
    p.batch.Triangles(arrow, 3, p.batch.white());
}

}  // namespace render

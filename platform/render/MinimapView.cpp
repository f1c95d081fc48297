#include "platform/render/MinimapView.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Quaternion.h"
#include "platform/render/DrawList.h"
#include "platform/render/Painter.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/SpriteBatch.h"

namespace render {

namespace {
constexpr float kHeight = 300.0f;  // eye above the target; the view box spans the ground below
}

engine::Rect MinimapView::Area(int width, int height) {
    float side = std::round(std::min(width, height) * 0.28f);
    float margin = std::round(std::min(width, height) * 0.025f);
    return {width - margin - side, height - margin - side, side, side};
}

void MinimapView::DrawScene(SceneRenderer& renderer, const DrawList& list, int width, int height) {
    current_ = source_ ? source_() : std::nullopt;
    if (!current_) return;
    const MinimapTarget& t = *current_;
    engine::Vector3 heading{t.forward.x, 0, t.forward.z};
    if (heading.sqrMagnitude() < 1e-6f) heading = engine::Vector3::forward();
    // Looking straight down with the heading as the view's up.
    engine::Quaternion look = engine::Quaternion::LookRotation(engine::Vector3::down(), heading.normalized());
    SceneRenderer::View view;
    view.eye = t.position + engine::Vector3{0, kHeight, 0};
    view.view = Mat4::View(view.eye, look);
    view.projection = Mat4::Ortho(-t.radius, t.radius, -t.radius, t.radius, 1.0f, kHeight * 2);
    view.farClip = kHeight * 2;
    view.fog = false;
    view.shadows = false;
    engine::Rect a = Area(width, height);
    renderer.Draw(list, view, static_cast<int>(a.x), static_cast<int>(a.y), static_cast<int>(a.width),
                  static_cast<int>(a.height), true);
}

void MinimapView::DrawOverlay(Painter& p) const {
    if (!current_) return;
    engine::Rect a = Area(p.width, p.height);
    float edge = std::max(2.0f, a.width * 0.02f);
    p.batch.Frame({a.x - edge, a.y - edge, a.width + 2 * edge, a.height + 2 * edge}, edge,
                  {0.1f, 0.1f, 0.1f, 0.9f});
    // The target at the centre as an arrow pointing up, its heading.
    engine::Vector2 c = a.center();
    float s = a.width * 0.05f;
    const engine::Color marker{1, 0.85f, 0.1f, 1};
    UiVertex arrow[3] = {SpriteBatch::Vertex(c.x, c.y + s, 0.5f, 0.5f, marker),
                         SpriteBatch::Vertex(c.x - s * 0.7f, c.y - s * 0.7f, 0.5f, 0.5f, marker),
                         SpriteBatch::Vertex(c.x + s * 0.7f, c.y - s * 0.7f, 0.5f, 0.5f, marker)};
    p.batch.Triangles(arrow, 3, p.batch.white());
}

}  // namespace render

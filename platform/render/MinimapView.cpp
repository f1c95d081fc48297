/*
 * Draws a square map seen from above, in two steps per frame. DrawScene asks the source for a
 * target and keeps it in current_, renders the scene into picture_ when a new picture is due, and
 * copies that picture to the screen. DrawOverlay then adds frame, route and arrow from the same
 * current_, so it has to run after DrawScene. Both get the square from Area, and the pose saved
 * with the picture keeps the route lined up with an older image.
 */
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
    // Zooming in shrinks the ground shown: a view radius of 45 at zoom 1.5 gives 30. The lower
    // bound keeps a zero or negative zoom from dividing by zero or turning the radius negative.
    t.radius = m->viewRadius / std::max(1e-3f, m->zoom);
    t.rotateWithTarget = m->rotateWithTarget;
    t.screenRect = m->screenRect;
    t.route = m->route;
    t.routeColor = m->routeColor;
    return t;
}

// The shorter side decides the size, and y is flipped because the fractions count from the top.
// For the default rectangle at 1920 x 1080 both sides come to 384 and the result is (1498, 664,
// 384, 384). Rounding to whole pixels lets the picture be copied without resampling.
engine::Rect MinimapView::Area(const MinimapTarget& t, int width, int height) {
    const engine::Rect& f = t.screenRect;
    float w = f.width * width, h = f.height * height;
    float side = std::round(std::min(w, h));
    float cx = (f.x + f.width / 2) * width, cy = height - (f.y + f.height / 2) * height;
    return {std::round(cx - side / 2), std::round(cy - side / 2), side, side};
}

// Works on the ground plane, with world x and z as the two axes; height is ignored. The offset
// from the target is projected on the map's up and right directions, then scaled from metres to
// pixels. Facing +x with radius 45 on a 384 pixel map, a point 10 m ahead lands about 43 pixels
// above the centre. Points beyond the radius fall outside the area, so callers must clip.
engine::Vector2 MinimapView::OnMap(const MinimapTarget& t, const engine::Rect& area, engine::Vector3 world) {
    engine::Vector2 up{0, 1};
    if (t.rotateWithTarget) {
        // A target facing straight up or down has no heading on the ground, so north stays up.
        engine::Vector2 f{t.forward.x, t.forward.z};
        if (f.magnitude() > 1e-3f) up = f / f.magnitude();
    }
    const engine::Vector2 right{up.y, -up.x};
    const engine::Vector2 d{world.x - t.position.x, world.z - t.position.z};
    const float k = area.width / 2 / std::max(1e-3f, t.radius);
    return area.center() + engine::Vector2{d.x * right.x + d.y * right.y, d.x * up.x + d.y * up.y} * k;
}

namespace {
// Liang-Barsky: the part of segment a-b inside the rectangle; false when none is.
bool Clip(const engine::Rect& r, engine::Vector2& a, engine::Vector2& b) {
    // t0 and t1 bound the visible part as fractions of the segment, and each edge can only narrow
    // them. For x limits 0 to 100, a segment from (-50, 50) to (50, 50) enters at t = 0.5, so a
    // moves to (0, 50) and b stays.
    float t0 = 0, t1 = 1;
    const float dx = b.x - a.x, dy = b.y - a.y;
    const float p[4] = {-dx, dx, -dy, dy};
    const float q[4] = {a.x - r.xMin(), r.xMax() - a.x, a.y - r.yMin(), r.yMax() - a.y};
    for (int i = 0; i < 4; ++i) {
        // Parallel to this edge: the segment is either wholly outside it or not limited by it, and
        // dividing by p would fail.
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        const float t = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1) return false;
    }
    // Both new ends are measured from the old a, which the next line overwrites.
    const engine::Vector2 start = a;
    a = start + engine::Vector2{dx, dy} * t0;
    b = start + engine::Vector2{dx, dy} * t1;
    return true;
}
}  // namespace

void MinimapView::DrawScene(SceneRenderer& renderer, const DrawList& list, int width, int height,
                            bool refresh) {
    // An empty source counts as no target. The result is kept even when nothing is due for
    // redrawing, because the overlay reads it.
    current_ = source_ ? source_() : std::nullopt;
    if (!current_) {
        picture_.Invalidate();  // a map that comes back starts from a fresh picture
        return;
    }
    const MinimapTarget& t = *current_;
    engine::Rect a = Area(t, width, height);
    if (a.width < 2) return;
    const int side = static_cast<int>(a.width);
    if (picture_.width() != side || picture_.height() != side) {
        if (!picture_.Resize(side, side)) return;
    }
    if (refresh || !picture_.valid()) {
        engine::Vector3 heading{t.forward.x, 0, t.forward.z};
        // The same fallback to north as in OnMap, needed here because a zero heading cannot be
        // normalised into an up direction.
        if (!t.rotateWithTarget || heading.sqrMagnitude() < 1e-6f) heading = engine::Vector3::forward();
        // Looking straight down with the heading as the view's up.
        engine::Quaternion look =
            engine::Quaternion::LookRotation(engine::Vector3::down(), heading.normalized());
        SceneRenderer::View view;
        view.eye = t.position + engine::Vector3{0, kHeight, 0};
        view.view = Mat4::View(view.eye, look);
        // The box is two radii wide and high, matching the scale OnMap uses. In depth it runs from
        // 1 to 600 below the eye, which is from 299 above the target to 300 beneath it.
        view.projection = Mat4::Ortho(-t.radius, t.radius, -t.radius, t.radius, 1.0f, kHeight * 2);
        view.farClip = kHeight * 2;
        view.fog = false;
        view.shadows = false;
        view.perPixel = false;  // a map reads by its colours
        // Open ground reads as a dark map rather than as sky.
        view.clearColor = engine::Color{0.16f, 0.2f, 0.17f, 1};
        picture_.Bind();
        renderer.Draw(list, view, 0, 0, side, side, true);
        picture_.MarkValid();
        // Saved only with a new picture, so these describe what the image shows, not where the
        // target is now.
        picturedPosition_ = t.position;
        picturedForward_ = t.forward;
        ++redraws_;
    }
    picture_.CopyTo(0, static_cast<int>(a.x), static_cast<int>(a.y), side, side);
}

void MinimapView::DrawOverlay(Painter& p) const {
    if (!current_) return;
    engine::Rect a = Area(*current_, p.width, p.height);
    if (a.width < 2) return;
    float edge = std::max(2.0f, a.width * 0.02f);
    // The frame is grown outwards by its own thickness, so it surrounds the map without covering
    // its edge.
    p.batch.Frame({a.x - edge, a.y - edge, a.width + 2 * edge, a.height + 2 * edge}, edge,
                  {0.1f, 0.1f, 0.1f, 0.9f});
    // The route, clipped to the map, under the target's marker; placed as the target stood
    // when the picture was last drawn, so that it stays on the roads between redraws.
    MinimapTarget pictured;
    pictured.position = picturedPosition_;
    pictured.forward = picturedForward_;
    pictured.radius = current_->radius;
    pictured.rotateWithTarget = current_->rotateWithTarget;
    const float half = std::max(1.5f, a.width * 0.012f);
    // Writing the test as i + 1 < size keeps an empty route from wrapping the unsigned count; a
    // single point draws nothing either.
    for (size_t i = 0; i + 1 < current_->route.size(); ++i) {
        engine::Vector2 from = OnMap(pictured, a, current_->route[i]);
        engine::Vector2 to = OnMap(pictured, a, current_->route[i + 1]);
        // Clipping applies to the centre line, so the line's thickness can spill over the edge.
        // half is always smaller than edge, which keeps the spill on the frame.
        if (!Clip(a, from, to)) continue;
        engine::Vector2 d = to - from;
        // Too short to have a direction; the division below needs a length.
        if (d.magnitude() < 1e-3f) continue;
        // n is at right angles to the segment and half the line's width long, so adding and
        // subtracting it at both ends gives the four corners. They are drawn as two triangles
        // sharing the diagonal from + n to to - n.
        const engine::Vector2 n = engine::Vector2{-d.y, d.x} / d.magnitude() * half;
        const engine::Color c = current_->routeColor;
        UiVertex quad[6] = {SpriteBatch::Vertex(from.x + n.x, from.y + n.y, 0.5f, 0.5f, c),
                            SpriteBatch::Vertex(from.x - n.x, from.y - n.y, 0.5f, 0.5f, c),
                            SpriteBatch::Vertex(to.x - n.x, to.y - n.y, 0.5f, 0.5f, c),
                            SpriteBatch::Vertex(from.x + n.x, from.y + n.y, 0.5f, 0.5f, c),
                            SpriteBatch::Vertex(to.x - n.x, to.y - n.y, 0.5f, 0.5f, c),
                            SpriteBatch::Vertex(to.x + n.x, to.y + n.y, 0.5f, 0.5f, c)};
        p.batch.Triangles(quad, 6, p.batch.white());
    }
    // The target at the centre as an arrow along its heading (up when the map turns with it).
    engine::Vector2 c = a.center();
    // On a 384 pixel map s is 19.2: the tip lies that far ahead of the centre, and the two rear
    // corners about 13.4 behind it and 13.4 to each side.
    float s = a.width * 0.05f;
    engine::Vector2 up{0, 1};
    // On a map with north up the arrow itself turns, using the current heading rather than the
    // pictured one, so it keeps turning between redraws.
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

/*
 * Computes anchored rectangles on demand and applies layout edits by rewriting local positions. No
 * rectangle is cached: rect() recurses up through RectTransform parents each time it is asked,
 * from the stored anchors, pivot and sizeDelta. Edits of those fields go through ChangeLayout,
 * which captures the affected anchored positions, applies the edit and writes new local positions
 * down the subtree. The offset, inset and size setters work out new values and pass them to the
 * basic setters.
 */
#include "platform/engine/ui/RectTransform.h"

#include <algorithm>
#include <typeinfo>
#include <vector>

#include "platform/engine/SceneObject.h"

namespace engine {

namespace {
Vector2 Lerp(Vector2 a, Vector2 b, Vector2 t) {
    return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y};
}
float& At(Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}
float At(const Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}
// True when the anchors differ on either axis, so that the size depends on the parent's.
// ChangeLayout uses it to decide whether to descend below a child.
bool Stretches(const RectTransform& r) {
    return r.anchorMin() != r.anchorMax();
}
}  // namespace

RectTransform* RectTransform::Create(std::string name, Transform* parent) {
    SceneObject* o = SceneObject::Create(std::move(name), parent);
    return o->AddComponent<RectTransform>();
}

const RectTransform* RectTransform::Of(const Transform* t) {
    if (!t) return nullptr;
    const std::type_info& type = typeid(*t);
    if (type == typeid(RectTransform)) return static_cast<const RectTransform*>(t);
    if (type == typeid(Transform)) return nullptr;
    // A class derived from RectTransform matches neither typeid test, so the cast is still needed.
    return dynamic_cast<const RectTransform*>(t);
}

RectTransform* RectTransform::Of(Transform* t) {
    return const_cast<RectTransform*>(Of(static_cast<const Transform*>(t)));
}

// ---------------------------------------------------------------- reading

Rect RectTransform::parentRect() const {
    const RectTransform* p = Of(parent());
    return p ? p->rect() : Rect{};
}

// The size is the parent's size times the anchor span, plus sizeDelta. In a parent 400 wide,
// anchors 0.25 and 0.75 with sizeDelta -20 give 200 - 20 = 180; with pivot 0.5 the rectangle then
// starts at x = -90, because the local origin is the pivot.
Rect RectTransform::RectIn(const Rect& pr) const {
    Vector2 size = Vector2::Scale(pr.size(), anchorMax_ - anchorMin_) + sizeDelta_;
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

// For a parent with x = -200 and width 400, anchors 0.25 and 0.75 and pivot 0.5 give t = 0.5 and
// so the reference x = 0.
Vector2 RectTransform::AnchorReferenceIn(const Rect& pr) const {
    Vector2 t = Lerp(anchorMin_, anchorMax_, pivot_);
    return {pr.x + pr.width * t.x, pr.y + pr.height * t.y};
}

Rect RectTransform::rect() const {
    return RectIn(parentRect());
}

Vector2 RectTransform::AnchorReference() const {
    return AnchorReferenceIn(parentRect());
}

Vector2 RectTransform::anchoredPosition() const {
    Vector3 p = localPosition();
    return Vector2{p.x, p.y} - AnchorReference();
}

Vector2 RectTransform::offsetMin() const {
    // The anchor span cancels out, leaving sizeDelta alone: anchoredPosition 10, sizeDelta -20 and
    // pivot 0.5 give 10 + 10 = 20.
    return anchoredPosition() - Vector2::Scale(sizeDelta_, pivot_);
}
Vector2 RectTransform::offsetMax() const {
    return anchoredPosition() + Vector2::Scale(sizeDelta_, Vector2::one() - pivot_);
}

std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
    Rect r = rect();
    return {Vector3{r.xMin(), r.yMin(), 0}, Vector3{r.xMin(), r.yMax(), 0}, Vector3{r.xMax(), r.yMax(), 0},
            Vector3{r.xMax(), r.yMin(), 0}};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    auto c = GetLocalCorners();
    for (Vector3& v : c) v = TransformPoint(v);
    return c;
}

Rect RectTransform::screenRect() const {
    auto c = GetWorldCorners();
    // Rotation can make any corner the outermost one, so the extremes are taken over all four.
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const Vector3& v : c) {
        x0 = std::min(x0, v.x);
        x1 = std::max(x1, v.x);
        y0 = std::min(y0, v.y);
        y1 = std::max(y1, v.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

// ---------------------------------------------------------------- writing

// Runs a change of anchors, pivot or size. Everything whose position is measured from the
// changed rectangle keeps its anchoredPosition: this element itself when its own anchor
// reference moves (`selfMoves`), its children, and, below stretched children (whose size
// follows ours), theirs. Positions are captured before the change and put back after it,
// top-down, each rectangle computed from its parent's so nothing walks up the hierarchy.
template <class F>
void RectTransform::ChangeLayout(bool selfMoves, F&& change) {
    struct Kept {
        RectTransform* rt;
        Vector2 anchored;
        int parent;
        Rect rect;  // before the change, then after it
    };
    std::vector<Kept> keep;
    const Rect ownParent = parentRect();
    // Entry 0 is this element. Its parent index of -1 is never followed, because the write loop
    // starts at 1.
    keep.push_back({this, selfMoves ? localPosition2D() - AnchorReferenceIn(ownParent) : Vector2{}, -1,
                    RectIn(ownParent)});
    for (size_t i = 0; i < keep.size(); ++i) {
        if (i > 0 && !Stretches(*keep[i].rt)) continue;  // its children's rectangle is unchanged
        // A copy, not a reference, since push_back below may reallocate keep. Children are
        // appended after their parent, so the write loop finds each parent's rectangle already
        // updated.
        const Rect pr = keep[i].rect;
        for (Transform* c : keep[i].rt->children()) {
            RectTransform* rc = Of(c);
            if (!rc) continue;
            keep.push_back(
                {rc, rc->localPosition2D() - rc->AnchorReferenceIn(pr), static_cast<int>(i), rc->RectIn(pr)});
        }
    }
    change();
    keep[0].rect = RectIn(ownParent);
    if (selfMoves) SetAnchoredPosition(keep[0].anchored);
    for (size_t i = 1; i < keep.size(); ++i) {
        Kept& k = keep[i];
        const Rect& pr = keep[static_cast<size_t>(k.parent)].rect;
        k.rect = k.rt->RectIn(pr);
        const Vector2 p = k.rt->AnchorReferenceIn(pr) + k.anchored;
        const Vector3 lp = k.rt->localPosition();
        // Unchanged positions are not written again, and z is carried over because layout only
        // decides x and y.
        if (lp.x != p.x || lp.y != p.y) k.rt->SetLocalPosition({p.x, p.y, lp.z});
    }
}

void RectTransform::SetAnchoredPosition(Vector2 v) {
    Vector2 p = AnchorReference() + v;
    Vector3 lp = localPosition();
    if (lp.x == p.x && lp.y == p.y) return;
    SetLocalPosition({p.x, p.y, lp.z});
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    if (min == anchorMin_ && max == anchorMax_) return;
    ChangeLayout(true, [&] {
        anchorMin_ = min;
        anchorMax_ = max;
    });
}

void RectTransform::SetPivot(Vector2 v) {
    if (v == pivot_) return;
    ChangeLayout(true, [&] { pivot_ = v; });
}

void RectTransform::SetSizeDelta(Vector2 v) {
    if (v == sizeDelta_) return;
    // selfMoves is false because the anchor reference depends on the anchors and pivot but not on
    // sizeDelta.
    ChangeLayout(false, [&] { sizeDelta_ = v; });
}

// Moves the lower-left corner and holds the upper-right one. On one axis, pivot 0.5, sizeDelta 100
// and anchoredPosition 0 mean offsets -50 and 50; asking for -30 gives offset 20, sizeDelta 80 and
// anchoredPosition 10, so offsetMax is still 50.
void RectTransform::SetOffsetMin(Vector2 v) {
    Vector2 offset = v - offsetMin();
    Vector2 ap = anchoredPosition();
    SetSizeDelta(sizeDelta_ - offset);
    SetAnchoredPosition(ap + Vector2::Scale(offset, Vector2::one() - pivot_));
}

// The mirror case: the pivot moves by its own fraction of the growth, which holds the lower-left
// corner.
void RectTransform::SetOffsetMax(Vector2 v) {
    Vector2 offset = v - offsetMax();
    Vector2 ap = anchoredPosition();
    SetSizeDelta(sizeDelta_ + offset);
    SetAnchoredPosition(ap + Vector2::Scale(offset, pivot_));
}

void RectTransform::Stretch(float left, float bottom, float right, float top) {
    SetAnchors({0, 0}, {1, 1});
    SetOffsetMin({left, bottom});
    SetOffsetMax({-right, -top});
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    const int axis = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
    const bool end = edge == Edge::Top || edge == Edge::Right;
    Vector2 amin = anchorMin_, amax = anchorMax_, sd = sizeDelta_;
    Vector2 ap = anchoredPosition();
    At(amin, axis) = end ? 1.0f : 0.0f;
    At(amax, axis) = At(amin, axis);
    At(sd, axis) = size;
    // With both anchors on one edge, sizeDelta is the size itself. Size 100, inset 10 and pivot
    // 0.5 give 10 + 50 = 60 from Left or Bottom, and -10 - 50 = -60 from Right or Top.
    At(ap, axis) = end ? -inset - size * (1.0f - At(pivot_, axis)) : inset + size * At(pivot_, axis);
    SetAnchors(amin, amax);
    SetSizeDelta(sd);
    SetAnchoredPosition(ap);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const int a = axis == Axis::Horizontal ? 0 : 1;
    Vector2 sd = sizeDelta_;
    // Solves the size formula of RectIn for sizeDelta: a wanted size of 300 in a parent 400 wide
    // with anchors 0 and 1 gives 300 - 400 = -100.
    At(sd, a) = size - At(parentRect().size(), a) * (At(anchorMax_, a) - At(anchorMin_, a));
    SetSizeDelta(sd);
}

}  // namespace engine

/*
 * Draws and hit-tests the UI with one kind of hierarchy walk, run once per canvas: forward to list
 * graphics back to front, backward to find the topmost one under a point. Components register
 * themselves into ref lists and a node table indexed by object slot, which the walks read instead
 * of querying components. Each frame PointerEvents brings layout up to date, then hands presses,
 * drags and releases to controls, then updates hover. Layout has to come first, because hit tests
 * read the current rectangles.
 */
#include "platform/engine/ui/UISystem.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <functional>

#include "platform/engine/Guarded.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/input/InputSystem.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/ContentSizeFitter.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Screen.h"
#include "platform/engine/ui/Selectable.h"

namespace engine {

namespace {

// Local-to-world of a transform as columns, carried down the hierarchy during a walk so that
// every element costs one composition instead of a walk up its parents.
struct Affine {
    Vector3 c0{1, 0, 0}, c1{0, 1, 0}, c2{0, 0, 1}, t;
    Vector3 Point(Vector3 p) const { return c0 * p.x + c1 * p.y + c2 * p.z + t; }
    Vector3 Direction(Vector3 d) const { return c0 * d.x + c1 * d.y + c2 * d.z; }
    Affine Then(const Transform& local) const {
        const Quaternion q = local.localRotation();
        const Vector3 s = local.localScale();
        Affine out;
        if (q.x == 0 && q.y == 0 && q.z == 0) {  // most UI elements are not turned
            out.c0 = c0 * s.x;
            out.c1 = c1 * s.y;
            out.c2 = c2 * s.z;
        } else {
            // Scale applies first, then the rotation, then the parent's axes.
            out.c0 = Direction(q * Vector3{s.x, 0, 0});
            out.c1 = Direction(q * Vector3{0, s.y, 0});
            out.c2 = Direction(q * Vector3{0, 0, s.z});
        }
        // The position goes through the parent's matrix, not the new one: under a parent with x
        // scale 2 and x offset 10, a local x of 5 lands at 20.
        out.t = Point(local.localPosition());
        return out;
    }
};

// Climbs to the root and composes on the way back. Used once per canvas for the matrix above it;
// the walk carries it down from there.
Affine WorldOf(const Transform* t) {
    if (!t) return {};
    return WorldOf(t->parent()).Then(*t);
}

// The order (bottom-left, top-left, top-right, bottom-right) is what UIDrawItem promises, and
// going round the outline is what QuadContains needs.
std::array<Vector3, 4> Corners(const Affine& m, const Rect& r) {
    return {m.Point({r.xMin(), r.yMin(), 0}), m.Point({r.xMin(), r.yMax(), 0}),
            m.Point({r.xMax(), r.yMax(), 0}), m.Point({r.xMax(), r.yMin(), 0})};
}

// Inside the (convex) quad seen along the view axis; edges count as inside.
bool QuadContains(const std::array<Vector3, 4>& q, Vector2 p) {
    // The point is inside when no two edges see it on opposite sides. Either sign will do, so a
    // mirrored quad works too; a zero, on an edge's line, counts for neither side.
    bool pos = false, neg = false;
    for (int i = 0; i < 4; ++i) {
        const Vector3& a = q[i];
        const Vector3& b = q[(i + 1) % 4];
        float cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
        if (cross > 0) pos = true;
        if (cross < 0) neg = true;
        if (pos && neg) return false;
    }
    // Twice the signed area, from the diagonals. A quad collapsed to a point gives zero for every
    // edge and would otherwise contain every point.
    const float area = (q[2].x - q[0].x) * (q[3].y - q[1].y) - (q[2].y - q[0].y) * (q[3].x - q[1].x);
    return area != 0.0f;
}

// One walk over one canvas. Hit reads the point; Draw reads the output list and the scale.
struct Walker {
    const UISystem& ui;
    const Canvas* canvas;
    Vector2 point;
    std::vector<UIDrawItem>* out = nullptr;
    float scale = 1.0f;

    // Whether the walk passes this object by: inactive, or the root of a canvas that sorts
    // itself (walked in its own turn). Fills `node` with the object's entry, if it has one.
    bool Skip(const SceneObject& o, const UISystem::Node*& node) const {
        if (!o.activeSelf()) return true;
        node = ui.NodeOf(o);
        // A nested canvas without overrideSorting is not passed by: it is walked here, as part of
        // this one.
        return node && node->canvas && node->canvas != canvas && node->canvas->overrideSorting;
    }

    // Back to front, appending every visible graphic.
    void Draw(const Transform& t, const Affine& parentM, const Rect& parentRect) {
        const UISystem::Node* node = nullptr;
        if (Skip(*t.gameObject(), node)) return;
        const Affine m = parentM.Then(t);
        const RectTransform* rt = RectTransform::Of(&t);
        // An object without a RectTransform gives its children an empty rectangle to lay out in,
        // but its transform still applies to them.
        const Rect r = rt ? rt->RectIn(parentRect) : Rect{};
        if (rt && node)
            for (const Graphic* g : node->graphics)
                out->push_back(UIDrawItem{g, canvas, Corners(m, r), scale, Color::white()});
        // Children follow their parent's graphics and later siblings follow earlier ones, so they
        // are drawn on top. Hit must visit in exactly the reverse order.
        for (const Transform* child : t.children()) Draw(*child, m, r);
    }

    // Front to back: the first raycast target containing the point.
    const Graphic* Hit(const Transform& t, const Affine& parentM, const Rect& parentRect) {
        const UISystem::Node* node = nullptr;
        if (Skip(*t.gameObject(), node)) return nullptr;
        const Affine m = parentM.Then(t);
        const RectTransform* rt = RectTransform::Of(&t);
        const Rect r = rt ? rt->RectIn(parentRect) : Rect{};
        const auto& kids = t.children();
        for (size_t i = kids.size(); i-- > 0;) {
            // The walk is bound by memory latency: start loading the next sibling's object.
            if (i > 0) __builtin_prefetch(kids[i - 1]->gameObject());
            if (const Graphic* g = Hit(*kids[i], m, r)) return g;
        }
        // Reached only when no child was hit, since children lie above their parent.
        if (!rt || !node || node->graphics.empty()) return nullptr;
        bool cornersReady = false;
        std::array<Vector3, 4> corners;
        for (auto it = node->graphics.rbegin(); it != node->graphics.rend(); ++it) {
            const Graphic* g = *it;
            if (!g->raycastTarget) continue;
            if (m.c0.y == 0 && m.c1.x == 0) {              // not turned: a rectangle test in local units
                if (m.c0.x == 0 || m.c1.y == 0) continue;  // flattened to nothing
                // Undoes scale and offset rather than building corners: with scale 2 and offset
                // 100, a point at 150 is local 25. Negative scales need no special case, as the
                // bounds are compared in local units.
                const float lx = (point.x - m.t.x) / m.c0.x, ly = (point.y - m.t.y) / m.c1.y;
                if (lx >= r.xMin() && lx <= r.xMax() && ly >= r.yMin() && ly <= r.yMax()) return g;
                continue;
            }
            // Graphics on one object share its rectangle, so the corners are computed once at
            // most.
            if (!cornersReady) {
                corners = Corners(m, r);
                cornersReady = true;
            }
            if (QuadContains(corners, point)) return g;
        }
        return nullptr;
    }
};

// Starts at the graphic's own object and climbs. Interactability is not tested, so a
// non-interactable control is still returned and hides any control further up.
Selectable* OwningControl(const Graphic* g) {
    for (Transform* t = g->transform(); t; t = t->parent())
        for (Selectable* s : t->gameObject()->GetComponents<Selectable>())
            if (s->isActiveAndEnabled()) return s;
    return nullptr;
}

// Registering twice leaves one entry, so a component may register again freely.
template <class T>
void Add(std::vector<Ref<T>>& list, T* item) {
    for (auto& r : list)
        if (r.get() == item) return;
    list.emplace_back(item);
}
// Also drops entries whose object has since been destroyed.
template <class T>
void Remove(std::vector<Ref<T>>& list, T* item) {
    std::erase_if(list, [item](const Ref<T>& r) { return !r || r.get() == item; });
}

}  // namespace

// ---------------------------------------------------------------- registration

const UISystem::Node* UISystem::NodeOf(const SceneObject& o) const {
    const ObjectId id = o.id();
    if (id.index >= nodes_.size()) return nullptr;
    const Node& n = nodes_[id.index];
    // Slots are reused; a different generation means the entry belongs to an earlier object.
    return n.generation == id.generation ? &n : nullptr;
}

UISystem::Node& UISystem::EnsureNode(const SceneObject& o) {
    const ObjectId id = o.id();
    // Growing may move the table and invalidate Node pointers. Hit holds one while it visits
    // children, so nothing may register during a walk.
    if (id.index >= nodes_.size()) nodes_.resize(id.index + 1);
    Node& n = nodes_[id.index];
    if (n.generation != id.generation) n = Node{id.generation, {}, nullptr};  // a reused slot
    return n;
}

void UISystem::Register(Graphic* g) {
    Node& n = EnsureNode(*g->gameObject());
    if (std::find(n.graphics.begin(), n.graphics.end(), g) == n.graphics.end()) n.graphics.push_back(g);
}

void UISystem::Unregister(Graphic* g) {
    if (!g->gameObject()) return;
    Node& n = EnsureNode(*g->gameObject());
    std::erase(n.graphics, g);
}

void UISystem::Register(Canvas* c) {
    Add(canvases_, c);
    // Recorded twice: the list gives the sorting, the node lets a walk recognise a nested canvas.
    EnsureNode(*c->gameObject()).canvas = c;
}

void UISystem::Unregister(Canvas* c) {
    // Done before the object check, so the list is cleaned even when the object is gone.
    Remove(canvases_, c);
    if (!c->gameObject()) return;
    Node& n = EnsureNode(*c->gameObject());
    // Another canvas may have taken the entry since; only its own is cleared.
    if (n.canvas == c) n.canvas = nullptr;
}
void UISystem::Register(Selectable* s) {
    Add(selectables_, s);
}
void UISystem::Unregister(Selectable* s) {
    Remove(selectables_, s);
    for (auto& [id, p] : pointers_)
        if (p.pressed == s) p.pressed.reset();
}
void UISystem::Register(ContentSizeFitter* f) {
    Add(fitters_, f);
}
void UISystem::Unregister(ContentSizeFitter* f) {
    Remove(fitters_, f);
}

// ---------------------------------------------------------------- layout

void UISystem::RefreshCanvases() {
    // Stored before refreshing, so a screen change during the refresh still differs from it and
    // causes another one.
    screenVersion_ = Screen::version();
    // Refreshing may add or drop canvases: walk a copy, kept between frames (a nested call
    // finds the scratch taken and makes its own).
    std::vector<Ref<Canvas>> list = std::move(canvasScratch_);
    list.assign(canvases_.begin(), canvases_.end());
    for (auto& c : list)
        if (c) c->Refresh();
    canvasScratch_ = std::move(list);
}

void UISystem::ApplyFitters() {
    std::vector<Ref<ContentSizeFitter>> list = std::move(fitterScratch_);
    list.assign(fitters_.begin(), fitters_.end());
    for (auto& f : list) {
        if (!f || !f->isActiveAndEnabled()) continue;
        // Width before height: a wrapped text's preferred height depends on its rectangle's
        // current width.
        f->SetLayoutHorizontal();
        f->SetLayoutVertical();
    }
    fitterScratch_ = std::move(list);
}

const std::vector<Canvas*>& UISystem::CanvasesInOrder() {
    // Callers iterate this member directly, so nothing inside their loops may call this method
    // again.
    std::vector<Canvas*>& out = canvasOrder_;
    out.clear();
    for (auto& r : canvases_) {
        Canvas* c = r.get();
        if (!c || !c->isActiveAndEnabled()) continue;
        if (!c->isRootCanvas() && !c->overrideSorting) continue;  // drawn inside its parent canvas
        out.push_back(c);
    }
    // Creation orders differ, so the order is total and needs no stable sort (and its buffer).
    std::sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        // Equal sorting orders fall back to creation: orders 0, 5, 0 in creation order draw as
        // first, third, second.
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return a->creationOrder() < b->creationOrder();
    });
    return out;
}

// ---------------------------------------------------------------- queries

Graphic* UISystem::Raycast(Vector2 p) {
    const std::vector<Canvas*>& order = CanvasesInOrder();
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        Canvas* c = *it;
        auto* rt = c->rectTransform();
        if (!rt) continue;
        Walker w{*this, c, p};
        // Starts from the matrix above the canvas, because Hit composes the canvas's own transform
        // itself.
        if (const Graphic* g = w.Hit(*rt, WorldOf(rt->parent()), rt->parentRect()))
            return const_cast<Graphic*>(g);
    }
    return nullptr;
}

Selectable* UISystem::ControlAt(Vector2 p) {
    Graphic* g = Raycast(p);
    // The topmost graphic alone decides: if it has no control, one lying underneath is not tried.
    return g ? OwningControl(g) : nullptr;
}

const std::vector<UIDrawItem>& UISystem::BuildDrawList() {
    std::vector<UIDrawItem>& items = drawItems_;
    items.clear();
    for (Canvas* c : CanvasesInOrder()) {
        auto* rt = c->rectTransform();
        if (!rt) continue;
        Walker w{*this, c, {}, &items, c->scaleFactor()};
        w.Draw(*rt, WorldOf(rt->parent()), rt->parentRect());
    }
    targets_.clear();
    for (auto& r : selectables_) {
        Selectable* s = r.get();
        if (!s) continue;
        // A control made before its graphic takes the graphic on its object.
        if (!s->targetGraphic) s->targetGraphic = s->GetComponent<Graphic>();
        // The list's size before the push serves as the control's order, so later registered
        // controls rank higher.
        if (s->targetGraphic) targets_.push_back({s->targetGraphic.get(), targets_.size(), s});
    }
    if (targets_.empty()) return items;
    auto before = [](const Target& a, const Target& b) {
        // std::less orders unrelated pointers consistently, which a plain comparison does not
        // guarantee.
        if (a.graphic != b.graphic) return std::less<const Graphic*>{}(a.graphic, b.graphic);
        return a.order < b.order;
    };
    std::sort(targets_.begin(), targets_.end(), before);
    for (UIDrawItem& item : items) {
        // The last control that targets the graphic tints it.
        auto it = std::upper_bound(targets_.begin(), targets_.end(), Target{item.graphic, SIZE_MAX, nullptr},
                                   before);
        if (it != targets_.begin() && (it - 1)->graphic == item.graphic)
            item.tint = (it - 1)->control->currentTint();
    }
    return items;
}

// ---------------------------------------------------------------- pointer input

void UISystem::HandleEvent(const PointerEvent& e) {
    PointerState& state = pointers_[e.pointerId];
    switch (e.kind) {
        case PointerEvent::Kind::Down: {
            // A repeated press before the release is ignored, so the first control keeps the
            // pointer.
            if (state.down) return;
            state.down = true;
            state.pressed = ControlAt(e.position);
            if (Selectable* s = state.pressed.get()) {
                // A count rather than a flag, since several pointers can hold one control.
                ++s->pressCount_;
                Guarded(*s, "OnPointerDown", [&] { s->OnPointerDown(e); });
            }
            return;
        }
        case PointerEvent::Kind::Move: {
            // Drags go to the control that took the press, even once the pointer has left it.
            if (Selectable* s = state.down ? state.pressed.get() : nullptr)
                Guarded(*s, "OnPointerDrag", [&] { s->OnPointerDrag(e); });
            return;
        }
        case PointerEvent::Kind::Up: {
            if (!state.down) return;
            // Copied because the erase below destroys the state it is read from.
            Ref<Selectable> pressed = state.pressed;
            pointers_.erase(e.pointerId);
            Selectable* s = pressed.get();
            if (!s) return;
            s->pressCount_ = std::max(0, s->pressCount_ - 1);
            Guarded(*s, "OnPointerUp", [&] { s->OnPointerUp(e); });
            // OnPointerUp may have destroyed the control.
            if (!pressed) return;
            // Hit-tested afresh after OnPointerUp, so its changes count. Pressing one button and
            // releasing over another clicks neither.
            if (ControlAt(e.position) == s && s->IsInteractable())
                Guarded(*s, "onClick", [&] { s->OnPointerClick(e); });
            return;
        }
    }
}

void UISystem::UpdateHover() {
    Selectable* now = nullptr;
    // Without a mouse nothing is hovered, and the previous control's flag is cleared below.
    if (input_.mousePresent()) now = ControlAt(input_.mousePosition());
    if (hovered_.get() == now) return;
    if (Selectable* old = hovered_.get()) old->hovered_ = false;
    hovered_ = now;
    if (now) now->hovered_ = true;
}

void UISystem::PointerEvents() {
    if (screenVersion_ != Screen::version()) RefreshCanvases();
    ApplyFitters();
    // A separate vector, so the loop is unaffected if a handler changes the input system's list.
    const std::vector<PointerEvent> events = input_.pointerEvents();
    for (const PointerEvent& e : events) HandleEvent(e);
    // Last, since handlers may have moved, covered or disabled controls.
    UpdateHover();
}

void UISystem::Render() {
    // Fits again, so that content changed since PointerEvents is measured anew.
    ApplyFitters();
}

}  // namespace engine

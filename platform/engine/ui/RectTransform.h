#pragma once
#include <array>
#include <string>

#include "platform/engine/Rect.h"
#include "platform/engine/Transform.h"
#include "platform/engine/Vector2.h"
#include "platform/engine/Vector3.h"

namespace engine {

// A Transform that also places a rectangle inside its parent's rectangle, the standard
// anchored layout:
// - anchorMin/anchorMax: where the rectangle's corners hang in the parent, as fractions of the
//   parent's rectangle (equal anchors: a fixed-size element; apart: it stretches);
// - pivot: the point of the rectangle (fractions of its own size) that its position refers to;
// - anchoredPosition: the pivot's offset from the anchor reference point (the point between
//   the anchors interpolated by the pivot);
// - sizeDelta: the rectangle's size minus the size spanned by the anchors;
// - offsetMin/offsetMax: the lower-left and upper-right corners' offsets from their anchors.
// The transform's local position is the layout's result, so Transform writes (SetPosition,
// SetLocalPosition, SetParent) and layout writes stay consistent: anchoredPosition is read
// back from the local position. When a rectangle's size changes, its children keep their
// anchoredPosition (and stretched children resize), as in any anchored layout.
//
// Units are the canvas's (reference-resolution) units; a screen-space canvas puts world space
// in screen pixels, origin bottom-left, y up, so position() and the world corners are pixels.
// AddComponent<RectTransform>() replaces the object's plain Transform.
class RectTransform : public Transform {
public:
    enum class Edge { Left, Right, Top, Bottom };
    enum class Axis { Horizontal, Vertical };

    RectTransform() = default;
    RectTransform(const RectTransform&) = default;

    // A new object with a RectTransform, under `parent` when given.
    static RectTransform* Create(std::string name, Transform* parent = nullptr);
    // The transform as a RectTransform, or null (fast for the exact types).
    static RectTransform* Of(Transform* t);
    static const RectTransform* Of(const Transform* t);

    Vector2 anchorMin() const { return anchorMin_; }
    Vector2 anchorMax() const { return anchorMax_; }
    Vector2 pivot() const { return pivot_; }
    Vector2 sizeDelta() const { return sizeDelta_; }
    Vector2 anchoredPosition() const;
    Vector2 offsetMin() const;
    Vector2 offsetMax() const;

    void SetAnchors(Vector2 min, Vector2 max);
    void SetPivot(Vector2 v);
    void SetSizeDelta(Vector2 v);
    void SetAnchoredPosition(Vector2 v);
    void SetOffsetMin(Vector2 v);
    void SetOffsetMax(Vector2 v);
    // Anchors to the whole parent with the given insets (0 fills it).
    void Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);

    // Anchors the axis to one parent edge, `inset` from it, with the given size.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);
    // Makes the rectangle `size` long on the axis, keeping the anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    // The rectangle in local space, relative to the pivot.
    Rect rect() const;
    // The parent's rectangle in its local space (empty when the parent is no RectTransform).
    Rect parentRect() const;
    // The rectangle this element has inside a parent rectangle, and its anchor reference
    // point there: rect() and the layout without walking up the parents.
    Rect RectIn(const Rect& parent) const;
    Vector2 AnchorReferenceIn(const Rect& parent) const;

    // Corners in world space: bottom-left, top-left, top-right, bottom-right.
    std::array<Vector3, 4> GetWorldCorners() const;
    std::array<Vector3, 4> GetLocalCorners() const;
    // The axis-aligned screen rectangle covered (pixels, origin bottom-left) for a
    // screen-space canvas.
    Rect screenRect() const;

private:
    Vector2 AnchorReference() const;  // in the parent's local space
    Vector2 localPosition2D() const {
        Vector3 p = localPosition();
        return {p.x, p.y};
    }
    template <class F>
    void ChangeLayout(bool selfMoves, F&& change);

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 sizeDelta_{100.0f, 100.0f};
};

}  // namespace engine

/*
 * Fits root canvases to the screen and keeps enabled canvases registered with the UISystem.
 * Refresh() does the layout: it takes the scale from scaleFactor() and writes the RectTransform,
 * but only when Screen::version() differs from screenVersion_. Code that changes the scale for
 * another reason must first set screenVersion_ to UINT64_MAX. Nested canvases take their scale
 * from the topmost canvas above them.
 */
#include "platform/engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/SceneObject.h"
#include "platform/engine/api/CurrentWorld.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Screen.h"
#include "platform/engine/ui/UISystem.h"

namespace engine {

Canvas* Canvas::Create(std::string name) {
    RectTransform* rt = RectTransform::Create(std::move(name));
    return rt->gameObject()->AddComponent<Canvas>();
}

// screenVersion_ and appliedScale_ keep their defaults, so the copy does its own layout on its
// first Refresh().
Canvas::Canvas(const Canvas& other)
    : Behaviour(other),
      sortingOrder(other.sortingOrder),
      overrideSorting(other.overrideSorting),
      referenceResolution_(other.referenceResolution_),
      match_(other.match_),
      scaleMode_(other.scaleMode_) {}

void Canvas::Awake() {
    // A canvas lays out a rectangle: give the object one if the content did not. Builders
    // should add the RectTransform first (Canvas::Create does), as this replaces the Transform.
    if (!rectTransform()) gameObject()->AddComponent<RectTransform>();
}

void Canvas::OnEnable() {
    CurrentWorld::System<UISystem>().Register(this);
    screenVersion_ = UINT64_MAX;
    Refresh();
}

void Canvas::OnDisable() {
    if (UISystem* ui = CurrentWorld::FindSystem<UISystem>()) ui->Unregister(this);
}

RectTransform* Canvas::rectTransform() const {
    return dynamic_cast<RectTransform*>(transform());
}

bool Canvas::isRootCanvas() const {
    for (Transform* t = transform()->parent(); t; t = t->parent())
        if (t->gameObject()->GetComponent<Canvas>()) return false;
    return true;
}

Canvas* Canvas::rootCanvas() {
    // The walk goes on to the top of the hierarchy and keeps the last canvas found, so with
    // several nested canvases the outermost wins.
    Canvas* root = this;
    for (Transform* t = transform()->parent(); t; t = t->parent())
        if (Canvas* c = t->gameObject()->GetComponent<Canvas>()) root = c;
    return root;
}

float Canvas::ScaleFor(Vector2 screen, Vector2 reference, float match) {
    // Sizes of zero or less would break the division or the logarithm, so they give a neutral
    // scale.
    if (reference.x <= 0 || reference.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1.0f;
    // In log space opposite ratios cancel: width ratio 2 and height ratio 0.5 are 1 and -1, so
    // match 0.5 gives exp2(0) = 1, where a plain average would give 1.25.
    const float logW = std::log2(screen.x / reference.x);
    const float logH = std::log2(screen.y / reference.y);
    return std::exp2(logW + (logH - logW) * match);
}

float Canvas::scaleFactor() const {
    const Canvas* root = const_cast<Canvas*>(this)->rootCanvas();
    if (root->scaleMode_ == ScaleMode::ConstantPixelSize) return 1.0f;
    if (root->scaleMode_ == ScaleMode::Expand) {
        const Vector2 r = root->referenceResolution_;
        if (r.x <= 0 || r.y <= 0 || Screen::width() <= 0 || Screen::height() <= 0) return 1.0f;
        // On a 2560 x 1080 screen with a 1920 x 1080 reference the ratios are 1.33 and 1; taking 1
        // leaves a canvas 2560 units wide and 1080 high.
        return std::min(static_cast<float>(Screen::width()) / r.x,
                        static_cast<float>(Screen::height()) / r.y);
    }
    return ScaleFor({static_cast<float>(Screen::width()), static_cast<float>(Screen::height())},
                    root->referenceResolution_, root->match_);
}

void Canvas::SetMatchWidthOrHeight(float match) {
    match_ = std::clamp(match, 0.0f, 1.0f);
    // The screen itself has not changed, so without this reset Refresh() would return early and
    // the new match would not show.
    screenVersion_ = UINT64_MAX;
    Refresh();
}

void Canvas::SetScaleMode(ScaleMode mode) {
    scaleMode_ = mode;
    screenVersion_ = UINT64_MAX;
    Refresh();
}

void Canvas::Refresh() {
    if (!gameObject() || !isRootCanvas()) return;
    RectTransform* rt = rectTransform();
    if (!rt) return;
    if (screenVersion_ == Screen::version()) return;
    screenVersion_ = Screen::version();
    const float s = scaleFactor();
    appliedScale_ = s;
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    rt->SetAnchors({0, 0}, {0, 0});
    rt->SetPivot({0.5f, 0.5f});
    // Size and scale cancel to the screen's pixels: at 3840 x 2160 and s = 2 the rectangle is 1920
    // x 1080 units, drawn twice as large. Both anchors sit at one point, so sizeDelta is the whole
    // size.
    rt->SetSizeDelta({w / s, h / s});
    rt->SetLocalScale({s, s, 1.0f});
    rt->SetLocalRotation(Quaternion::identity());
    rt->SetPosition({w * 0.5f, h * 0.5f, 0.0f});
}

Vector3 Canvas::WorldToCanvasPoint(Vector3 world) const {
    return transform()->InverseTransformPoint(world);
}
Vector3 Canvas::CanvasToWorldPoint(Vector3 local) const {
    return transform()->TransformPoint(local);
}

void Canvas::ForceUpdateCanvases() {
    UISystem& ui = CurrentWorld::System<UISystem>();
    // Canvases go first, so that the fitters work on rectangles already laid out for the current
    // screen.
    ui.RefreshCanvases();
    ui.ApplyFitters();
}

}  // namespace engine

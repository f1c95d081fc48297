/*
 * Resizes the object's rectangle to its text's preferred size plus padding, one axis at a time
 * through Fit(). It runs once on enabling, and registration lets the UISystem apply it again
 * later.
 */
#include "platform/engine/ui/ContentSizeFitter.h"

#include "platform/engine/SceneObject.h"
#include "platform/engine/api/CurrentWorld.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/UISystem.h"

namespace engine {

void ContentSizeFitter::OnEnable() {
    CurrentWorld::System<UISystem>().Register(this);
    // Width goes before height, so the preferred height is read after any new width is set.
    SetLayoutHorizontal();
    SetLayoutVertical();
}

void ContentSizeFitter::OnDisable() {
    if (UISystem* ui = CurrentWorld::FindSystem<UISystem>()) ui->Unregister(this);
}

Text* ContentSizeFitter::Source() const {
    if (Text* t = GetComponent<Text>()) return t;
    return GetComponentInChildren<Text>();
}

void ContentSizeFitter::Fit(int axis) {
    FitMode mode = axis == 0 ? horizontalFit : verticalFit;
    if (mode == FitMode::Unconstrained) return;
    auto* rt = dynamic_cast<RectTransform*>(transform());
    if (!rt) return;
    Text* text = Source();
    // Text has no minimum size of its own: MinSize fits to the padding alone.
    float content = 0;
    if (text && mode == FitMode::PreferredSize)
        content = axis == 0 ? text->preferredWidth() : text->preferredHeight();
    // A preferred width of 120 with padding.x of 16 gives 136; with MinSize, or with no text
    // found, the result is 16.
    float size = content + (axis == 0 ? padding.x : padding.y);
    rt->SetSizeWithCurrentAnchors(axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical,
                                  size);
}

void ContentSizeFitter::SetLayoutHorizontal() {
    Fit(0);
}
void ContentSizeFitter::SetLayoutVertical() {
    Fit(1);
}

}  // namespace engine
